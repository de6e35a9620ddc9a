// The maker's version list, as the web site answers it: lines of the form
// "BRX*24*Gridmere:5.90" (platform, host version, product, newest version). The
// answer is outside input: it is read up to a bound, must be text, and the version
// found must be a dotted list of numbers; it is only ever shown, never used as a
// file or a command.
#pragma once
#include <afx.h>

class CVersionList {
 public:
  virtual ~CVersionList() = default;

  enum Outcome {
    kFound,      // the key's line was found and its version is sound
    kNotListed,  // no line holds the key
    kTooLarge,   // the key was not found within kMaxBytes
    kNotText,    // a line is not text (control characters, broken UTF-8)
    kBadVersion  // the key's line names no dotted list of numbers
  };

  // The most of an answer that is read.
  static constexpr ULONGLONG kMaxBytes = 64 * 1024;
  // The line buffer's size in characters (a longer line is read in pieces).
  static constexpr UINT kLineChars = 259;

  // "brx*<host version>*gridmere:", lower case.
  static CString MakeKey(int nHostVersion);
  // Reads the answer line by line up to the first line that contains the key (any
  // letter case); strNewest is what follows the key there, trimmed.
  static Outcome ReadNewestVersion(CStdioFile& file, const CString& strKey, CString& strNewest);
  // One to 16 decimal numbers of one to nine digits, joined by dots.
  static bool IsVersion(const CString& strVersion);
  // Compares the numbers pairwise as far as the shorter list goes: the first pair
  // that differs decides; equal so far means not newer.
  static bool IsNewer(const CString& strCurrent, const CString& strNewest);
};
