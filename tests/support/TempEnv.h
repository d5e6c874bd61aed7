// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A fresh temporary folder for one test, with HOME, CORVANE_INI, XDG_CONFIG_HOME and
// XDG_DATA_HOME pointing into it. The folder is removed when the object goes.
class TempEnv {
public:
    TempEnv();
    ~TempEnv();
    TempEnv(const TempEnv&) = delete;
    TempEnv& operator=(const TempEnv&) = delete;

    const std::string& Dir() const { return mDir; }
    std::string Path(const std::string& name) const { return mDir + "/" + name; }
    std::string IniPath() const { return Path("corvane.ini"); }

private:
    std::string mDir;
};

// Whole-file helpers for tests.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);
