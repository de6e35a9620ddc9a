// Every setter of a database object needs the object open for write.
#pragma once

#define GM_REQUIRE_WRITE() \
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite
