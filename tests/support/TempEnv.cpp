// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempEnv.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Creates a uniquely named folder, points the process's environment variables into it and deletes
// the folder on destruction. The destructor leaves the variables alone, so when a new object is
// built before the old one goes, the new paths stay in force. Two free functions read and write
// whole files byte for byte.
TempEnv::TempEnv() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    mDir = pattern;
    std::filesystem::create_directories(mDir + "/home");
    ::setenv("HOME", (mDir + "/home").c_str(), 1);
    ::setenv("CORVANE_INI", IniPath().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (mDir + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (mDir + "/data").c_str(), 1);
}

TempEnv::~TempEnv() {
    // Errors land in ec because an exception leaving a destructor would end the program. Rights
    // are added to each entry before the iterator steps on, which lets it descend into a folder
    // that was locked.
    std::error_code ec;
    // Give back write rights that a test took away, so everything can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(mDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(mDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(mDir, ec);
}

// A file that cannot be opened gives empty text, just like an empty file.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
