#pragma once
// The output formats: tables for every command, journals for a loan's log.

namespace ktexport {

enum class Format { Csv, Tsv, Hledger, Ledger, Beancount };

inline bool isJournal(Format f) {
  return f != Format::Csv && f != Format::Tsv;
}

}  // namespace ktexport
