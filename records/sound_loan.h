#pragma once
// What makes a loan's three files one record, in one place: kt777o opens a loan by these
// rules and ktexport exports it by them, so the two never disagree about a loan.
#include "figures/loan.h"

namespace records {

// The texts of files that read whole but do not agree.
namespace disagreement {
inline constexpr const char* kBalanceAhead = "Ahead of the log";
inline constexpr const char* kBalanceBehind = "Behind the log";
inline constexpr const char* kOtherBalance = "Not the balance of the log";
}  // namespace disagreement

// How a balance file stands to the last line of its log. Both come from one figure by one
// writer, so they are compared as held, not to the cent: a balance a hand moved by less than
// a cent is not the log's.
struct BalanceStanding {
  enum class Next {
    AfterLast,  // the balance names the payment after the last one logged
    Last,       // the last one logged: the balance file one posting behind
    Ahead,
    Behind,
  };
  bool sameBalance = false;  // it holds the last line's new balance
  Next next = Next::AfterLast;
  bool agrees() const { return sameBalance && next == Next::AfterLast; }
};

BalanceStanding standingOf(const figures::LoanBalance& balance, const figures::PaymentRecord& last);

}  // namespace records
