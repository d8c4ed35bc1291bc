#pragma once
// Working record of the amortization schedule: the preparer, the parameters of a schedule and
// the running values of its month-by-month run.
#include <string>

namespace amortization {

// A yes/no question of the schedule; unanswered until the question is asked.
enum class Answer { Unanswered, Yes, No };

struct AmortSchedule {
  // Preparer, read from the control files at the start of every schedule.
  std::string preparerName;
  std::string preparerAddress;

  // Parameters.
  std::string clientName;
  double loanAmount = 0;
  float yearlyRate = 0;
  float amortMonths = 0;
  std::string firstMonthText;
  float rowMonth = 0;
  std::string yearText;
  float rowYear = 0;
  float fullYear = 0;
  float monthlyRate = 0;
  float calcPayment = 0;
  Answer paymentAccepted = Answer::Unanswered;
  float payment = 0;
  Answer termLess = Answer::Unanswered;
  float mortgageTerm = 0;
  Answer chargeFeb29 = Answer::Unanswered;
  Answer toPrinter = Answer::Unanswered;

  // Running values of the month-by-month run.
  float paymentNo = 0;
  float rowLimit = 0;
  float monthInterest = 0;
  float monthPrincipal = 0;
  double loanBalance = 0;
  double interestToDate = 0;
  double principalToDate = 0;
  float totalInterestPaid = 0;
  float finalPayment = 0;

  // Row 25 while February 29ths are charged.
  std::string feb29Note;
};

}  // namespace amortization
