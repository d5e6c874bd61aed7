// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "model/clsGrid.h"
#include "services/ErrorHandling.h"
#include "support/ScriptedPlatform.h"
#include "support/TempEnv.h"

namespace fs = std::filesystem;

namespace {

// Set by main(): the process has a mount namespace of its own, so the small file systems the
// tests mount vanish with it, even after a crash.
bool gOwnMounts = false;

bool WriteText(const char* file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    return static_cast<bool>(out.flush());
}

bool EnterOwnMountNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without root rights: a user namespace of one's own gives the right to mount.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system until a write fails for want of room.
bool Fill(const std::string& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'x');
    bool full = false;
    for (int i = 0; i < 100000 && !full; ++i)
        full = ::write(fd, block.data(), block.size()) < 0 && errno == ENOSPC;
    for (int i = 0; i < 4096 && full; ++i)
        if (::write(fd, "x", 1) == 1) full = false;
    ::close(fd);
    return errno == ENOSPC;
}

}  // namespace

// Saving where the disk says no: a full file system and one mounted read-only, where root's
// rights do not help. The earlier file stays byte for byte, the failure is reported.
class FullDiskTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempEnv> env;
    std::unique_ptr<wMain> main;
    std::string mounted;

private slots:
    void init() {
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
        main = std::make_unique<wMain>();
        main->show();
    }
    void cleanup() {
        if (main)
            for (wGrid* grid : main->Grids())
                grid->Grid().SetModified(false);
        main.reset();
        if (!mounted.empty()) ::umount2(mounted.c_str(), MNT_DETACH);
        mounted.clear();
    }

    void saveKeepsTheOldFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::newRow("full file system") << "full" << int(ErrorHandling::errDiskFull);
        QTest::newRow("read-only file system")
            << "read-only" << int(ErrorHandling::errPermissionDenied);
    }
    void saveKeepsTheOldFile() {
        QFETCH(QString, kind);
        QFETCH(int, number);
        if (!gOwnMounts) QSKIP("no mount namespace of our own: cannot mount a small file system");
        const std::string folder = env->Path("disque");
        fs::create_directory(folder);
        QVERIFY2(::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0777") == 0,
                 strerror(errno));
        mounted = folder;
        const std::string target = folder + "/ancienne.cv3";
        std::string old = "[]\r\n";
        for (int i = 1; i <= 81; ++i)
            old += std::to_string(i) + "=" + std::to_string(i % 10) + "|1|0\r\n";
        WriteWholeFile(target, old);
        if (kind == "full") QVERIFY(Fill(folder + "/remplissage"));
        if (kind == "read-only")
            QVERIFY2(
                ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0,
                strerror(errno));
        const auto before = fs::directory_iterator(folder);
        std::size_t entries = std::distance(fs::begin(before), fs::end(before));

        main->mnuFileNew_Click();
        wGrid* grid = main->ActiveGrid();
        grid->ctrlCells(1)->DoSelect();
        main->cmdValue_Click(7);
        Scripted().Reset();
        QVERIFY(!grid->SaveFile(target));
        QCOMPARE(Scripted().boxes.size(), std::size_t{1});
        QCOMPARE(Scripted().boxes[0].text,
                 ErrorHandling::BuildErrorMessage("wGrid.SaveFile", number));
        QVERIFY(Scripted().boxes[0].icon == Platform::Icon::Critical);
        QCOMPARE(ReadWholeFile(target), old);
        QVERIFY(grid->Grid().Modified());
        // No half-written file is left beside it.
        const auto after = fs::directory_iterator(folder);
        QCOMPARE(std::size_t(std::distance(fs::begin(after), fs::end(after))), entries);

        // Closing the window and answering Yes fails the same way and keeps the window.
        Scripted().Reset();
        grid->SetPath(target);
        Scripted().answers.push_back(Platform::Answer::Yes);
        QVERIFY(!main->CloseGridWindow(grid));
        QCOMPARE(main->Grids().size(), std::size_t{1});
        QCOMPARE(ReadWholeFile(target), old);
    }
};

int main(int argc, char** argv) {
    // Before any thread starts: a new user namespace needs a single-threaded process.
    gOwnMounts = EnterOwnMountNamespace();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto env = std::make_unique<TempEnv>();
    QApplication app(argc, argv);
    Platform::Install(&Scripted());
    FullDiskTest test;
    const int rc = QTest::qExec(&test, argc, argv);
    Platform::Install(nullptr);
    return rc;
}

#include "FullDiskTest.moc"
