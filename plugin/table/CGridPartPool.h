// One object for each distinct font, fill and set of borders of the cells
// received for a table: cells that look alike share their parts instead of
// holding copies.
#pragma once
#include "CGridBorders.h"
#include "CGridFont.h"
#include "CGridInterior.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

class CGridPartPool {
 public:
  // The pooled object equal to the value (every field the same), added when
  // new.
  std::shared_ptr<CGridFont> Font(const CGridFont &font);
  std::shared_ptr<CGridInterior> Interior(const CGridInterior &interior);
  std::shared_ptr<CGridBorders> Borders(const CGridBorders &borders);

 private:
  template <class T>
  class Pool {
   public:
    std::shared_ptr<T> Intern(const T &value);

   private:
    std::unordered_multimap<size_t, std::shared_ptr<T>> m_items;
  };

  Pool<CGridFont> m_fonts;
  Pool<CGridInterior> m_interiors;
  Pool<CGridBorders> m_borders;
};
