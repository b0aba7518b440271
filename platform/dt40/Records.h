#pragma once
// Typed record buffers, one struct per table from Tables.def, members named as the fields:
//   dt40::MSI().F_MP = rt::dateFromYmd(2024, 1, 31);
// Each thread has its own instance of every buffer (see Buffers.cpp).

#include "platform/runtime/Text.h"
#include "platform/runtime/Types.h"

namespace kelvo::dt40 {

#define DT40_CTYPE_BYTE(n) ::kelvo::rt::Byte
#define DT40_CTYPE_SHORT(n) ::kelvo::rt::Short
#define DT40_CTYPE_LONG(n) ::kelvo::rt::Long
#define DT40_CTYPE_REAL(n) ::kelvo::rt::Real
#define DT40_CTYPE_DATE(n) ::kelvo::rt::Date
#define DT40_CTYPE_TIME(n) ::kelvo::rt::Time
#define DT40_CTYPE_STRING(n) ::kelvo::rt::String<n>
#define DT40_CTYPE_CSTRING(n) ::kelvo::rt::CString<n>

#define TABLE(P) struct P##Record {
#define ALIAS(P, OF) using P##Record = OF##Record;
#define FIELD(P, NUMBER, NAME, TYPE, SIZE) DT40_CTYPE_##TYPE(SIZE) NAME{};
#define END_TABLE(P) \
  }                  \
  ;
#include "platform/dt40/Tables.def"

// The calling thread's buffer of each table: MSIRecord& MSI(), MAQRecord& A_MAQ(), ...
#define TABLE(P) P##Record& P();
#define ALIAS(P, OF) P##Record& P();
#include "platform/dt40/Tables.def"

}  // namespace kelvo::dt40
