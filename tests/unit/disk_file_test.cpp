#include "lyrics/disk_file.h"

#include <gtest/gtest.h>

#include <string>

#include "lyrics_test_support.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace disk_file_test {

TEST(DiskFile, DeviceNames) {
    struct Case {
        const char *path;
        int device;
    } cases[] = {
        {"AUX", 1},
        {"aux", 1},
        {"C:\\music\\AUX.mp3", 1},
        {"C:\\music\\Aux.tar.gz", 1},
        {"C:\\skins\\COM1", 1},
        {"com9.bmp", 1},
        {"LPT1.anm", 1},
        {"lpt9", 1},
        {"CON", 1},
        {"prn.txt", 1},
        {"NUL", 1},
        {"nul .moa", 1},
        {"COM1:", 1},
        {"C:NUL", 1},
        {"D:/pictures/con.jpg", 1},
        {"conin$", 1},
        {"CONOUT$.txt", 1},
        {"\\\\.\\PhysicalDrive0", 1},
        {"\\\\.\\pipe\\song", 1},
        {"C:\\AUX\\song.mp3", 0},  // a folder of that name is no device
        {"C:\\music\\AUXILIARY.mp3", 0},
        {"C:\\music\\COM0.mp3", 0},
        {"C:\\music\\COM10.mp3", 0},
        {"C:\\music\\LPT.mp3", 0},
        {"C:\\music\\xCON.mp3", 0},
        {"C:\\music\\song.aux", 0},
        {"C:\\music\\.con", 0},
        {"C:\\music\\CONIN", 0},
        {"C:\\music\\", 0},
        {"", 0},
        {NULL, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(c.device, isDeviceName(c.path)) << (c.path ? c.path : "(null)");
}

// Only a regular file passes; a folder, a missing file or a device never opens, and a device
// name is refused even where it is a plain file (a Windows name taken whole on this system).
TEST(DiskFile, OnlyRegularFilesOpen) {
    std::string dir = scratchDir("disk_file");
    std::string plain = dir + "/plain.moa", device = dir + "/music\\AUX.mp3";
    writeFile(plain, "0123456789");
    writeFile(device, "audio");
    EXPECT_EQ(1, isDiskFile(plain.c_str()));
    EXPECT_EQ(0, isDiskFile(dir.c_str())) << "a folder";
    EXPECT_EQ(0, isDiskFile((dir + "/missing.moa").c_str()));
    EXPECT_EQ(0, isDiskFile(""));
    EXPECT_EQ(0, isDiskFile(NULL));
#ifndef _WIN32
    EXPECT_EQ(1, fileExists(device));
    EXPECT_EQ(0, isDiskFile(device.c_str()));
    EXPECT_EQ(nullptr, openDiskFile(device.c_str()));
    EXPECT_EQ(0, isDiskFile("/dev/null")) << "a character device";
    EXPECT_EQ(nullptr, openDiskFile("/dev/zero"));
#endif
    char start[4];
    int64_t size = 0;
    ASSERT_EQ(4, readFileStart(plain.c_str(), start, 4, &size));
    EXPECT_EQ(0, memcmp(start, "0123", 4));
    EXPECT_EQ(10, size);
    EXPECT_EQ(-1, readFileStart(dir.c_str(), start, 4, &size));
    FILE *file = openDiskFile(plain.c_str());
    ASSERT_NE(nullptr, file);
    fclose(file);
}

}  // namespace disk_file_test
