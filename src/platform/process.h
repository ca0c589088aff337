#pragma once
// Start of an external program without waiting. The program and its arguments are separate elements:
// nothing goes through a shell.

#include <string>
#include <vector>

namespace vd {

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // `program` and `arguments` are native paths and texts in UTF-8. Returns false when the program
    // could not be started.
    virtual bool start(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

}  // namespace vd
