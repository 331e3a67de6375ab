// The failure paths of the checked real arithmetic.  Each is reached by a call
// placed inside the inlined operation that failed; the return address of that
// call is the failing place the fatal stop names.
#include "runtime/real.h"

#include "runtime/fatal_stop.h"

void real_fault_division() { fatal_stop_at(200, __builtin_return_address(0)); }
void real_fault_overflow() { fatal_stop_at(205, __builtin_return_address(0)); }
void real_fault_invalid() { fatal_stop_at(207, __builtin_return_address(0)); }
double real_underflow(double) { return 0.0; }
