/*
 * Runs a reader over a series of damaged inputs and tallies how each one ends.
 */
#include "support/MutantRun.h"

#include <cstdio>
#include <exception>

#include <gtest/gtest.h>

namespace Testing {

MutantTally RunMutants(const std::string& reader, Mutator& mutator, int count,
                       const std::function<bool(const std::string& mutant)>& read) {
    MutantTally tally;
    for (int i = 0; i < count; ++i) {
        const std::string mutant = mutator.Next();
        // An exception leaves the mutant out of both totals, so they add up to count only if
        // nothing was thrown. ADD_FAILURE does not end the loop, so one run reports every mutant
        // that threw.
        try {
            (read(mutant) ? tally.accepted : tally.refused)++;
        } catch (const std::exception& e) {
            ADD_FAILURE() << reader << " mutant " << i << " (" << mutator.Last() << "): " << e.what();
        } catch (...) {
            ADD_FAILURE() << reader << " mutant " << i << " (" << mutator.Last() << "): a non-standard exception";
        }
    }
    std::printf("hostile input: %s: %d mutants, %d read, %d refused with a clear error\n", reader.c_str(), count,
                tally.accepted, tally.refused);
    return tally;
}

}  // namespace Testing
