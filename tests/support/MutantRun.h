#pragma once
#include <functional>
#include <string>

#include "support/Mutator.h"

namespace Testing {

// Feeds `count` mutants to a reader. The reader returns true when it accepted the input and
// false when it refused it the way it should (its own error type, defaults); anything else it
// throws fails the test, naming the damage. Prints one line of totals for the record.
struct MutantTally {
    int accepted = 0;
    int refused = 0;
};
MutantTally RunMutants(const std::string& reader, Mutator& mutator, int count,
                       const std::function<bool(const std::string& mutant)>& read);

}  // namespace Testing
