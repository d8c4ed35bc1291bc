#pragma once
// A loan's payment log as a plain-text accounting journal (hledger, ledger or beancount): an
// opening balance, then one transaction per payment, dated, numbered by the payment, with the
// lender as payee; the principal reduces the liability, the interest is an expense, the
// amount comes out of the paying account. The liability so ends at minus the balance on file,
// and balance assertions say so wherever the dates let the tools check them. The same files
// give the same bytes: nothing of the moment of the export goes in.
#include <string>

#include "export/format.h"
#include "export/log_rows.h"
#include "export/options.h"
#include "export/output.h"

namespace ktexport {

// Throws a usage error for an account or commodity the format cannot take, before anything is
// written; the rows are read from the log again as they are written.
void writeJournal(const LoanOnFile& loan, const LoanLog& log, const Options& options, Output& out);

// The default liability: Liabilities:Mortgage: and the loan's name as an account can hold it.
std::string defaultLiability(std::string_view loanName);

}  // namespace ktexport
