#pragma once
// The project's failure that a test expects of the code it runs.

#include "platform/failure.h"

#include <functional>
#include <string>

namespace vd::testing {

// The message the dispatcher would show for the Failure that `run` throws ("Erreur : ..." with its file
// and line), or "no failure" when it returns; any other exception goes on to the test.
inline std::string failure_message(const std::function<void()>& run) {
    try {
        run();
    } catch (const Failure& failure) {
        return failure.message();
    }
    return "no failure";
}

}  // namespace vd::testing
