#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

// Reads a whole file that comes from outside the program. Only a regular file is read:
// a folder, a FIFO (which would block the caller until someone writes to it), a device
// or a socket is refused, and so is a file larger than the limit. With Links::Refuse a
// symbolic link is refused too (the data folder's files: see DataFile).
class RegularFile {
public:
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    enum class Links { Follow, Refuse };
    struct Result {
        Status status = Status::Ok;
        std::string bytes;     // the contents when Ok
        std::string problem;   // why not, for a log line ("is a folder", "Permission denied")
        bool Ok() const { return status == Status::Ok; }
    };

    static constexpr std::size_t kDefaultLimit = std::size_t(256) << 20;

    static Result Read(const std::filesystem::path& path, std::size_t limit = kDefaultLimit, Links links = Links::Follow);
    // Why what lies at path is not a regular file ("is a folder, not a file"); from lstat.
    static std::string KindProblem(unsigned mode);
};

}  // namespace Engine
