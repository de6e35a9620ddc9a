// A walk through block references that needs no stack of its own calls: the entities of
// a block in the order given and, where the caller enters the block a reference inserts,
// that block's entities in their place, each with the state (a transform, a style) of the
// block it stands in. Blocks may be nested as deep as a drawing has them. A block that is
// being walked already is not entered again: a block that contains itself, directly or
// through others (damage a drawing can be made with in memory), is walked once.
#pragma once
#include <dbmain.h>

#include <unordered_set>
#include <utility>
#include <vector>

namespace gm::cad {

template <typename State>
class BlockWalk {
 public:
  BlockWalk(AcDbObjectId blockId, AcDbObjectIdArray ids, const State& state) { enter(blockId, std::move(ids), state); }

  // The next entity and the state of the block it stands in; false once every entered
  // block is walked.
  bool next(AcDbObjectId& id, State& state) {
    while (!m_frames.empty()) {
      Frame& top = m_frames.back();
      if (top.next < top.ids.length()) {
        id = top.ids[top.next++];
        state = top.state;
        return true;
      }
      m_open.erase(top.blockId);
      m_frames.pop_back();
    }
    return false;
  }

  // Walks the block's entities (ids, in their order) before the rest of the block the
  // last entity came from; false, and nothing entered, when the block is being walked.
  bool enter(AcDbObjectId blockId, AcDbObjectIdArray ids, const State& state) {
    if (!m_open.insert(blockId).second) return false;
    m_frames.push_back({blockId, std::move(ids), 0, state});
    return true;
  }

 private:
  struct Frame {
    AcDbObjectId blockId;
    AcDbObjectIdArray ids;
    int next;
    State state;
  };
  std::vector<Frame> m_frames;
  std::unordered_set<AcDbObjectId> m_open;
};

}  // namespace gm::cad
