/*
 * Turns a status into its enumerator's name, through cases generated from the
 * GM_ACAD_ERROR_STATUSES list.
 */
#include <acadstrc.h>

const ACHAR* acadErrorStatusText(Acad::ErrorStatus status) {
  switch (status) {
#define GM_ACAD_CASE(name, value) \
  case Acad::name:                \
    return u"" #name;
    GM_ACAD_ERROR_STATUSES(GM_ACAD_CASE)
#undef GM_ACAD_CASE
  }
  return u"eUnknownErrorStatus";
}
