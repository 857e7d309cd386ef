// The pictures on the Win32 side, on 16-bit 5-6-5 surfaces in system memory: the background
// picture (the JPEG of the same name first, else the BMP), an animation's frames with their
// loading screen and the host's stop and play, and thumbnails.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "host/plugin_abi_win32.h"
#include "images/animation_win32.h"
#include "images/background.h"
#include "images/picture_win32.h"
#include "resources/texts.h"
#include "tests/unit/jpeg_test_support.h"
#include "tests/win32/test_surface.h"

// Each test file keeps its helpers in a namespace of its own: the files are compiled in batches.
namespace pictures_test {

namespace {

enum { kWidth = 640, kHeight = 480 };

IDirectDraw *testDraw;

int createTestSurface(IDirectDrawSurface **where, int width, int height) {
    *where = create565Surface(testDraw, width, height);
    return *where != NULL;
}

HRESULT fillRect(IDirectDrawSurface *surface, int left, int top, int right, int bottom, DWORD colour) {
    RECT r = {left, top, right, bottom};
    DDBLTFX fx;
    memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    return surface->Blt(&r, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

HRESULT copyRect(IDirectDrawSurface *target, int x, int y, IDirectDrawSurface *source, int left, int top, int right,
                 int bottom, DWORD flags) {
    RECT from = {left, top, right, bottom};
    RECT to = {x, y, x + right - left, y + bottom - top};
    return target->Blt(&to, source, &from, DDBLT_WAIT, NULL);
}

int directDrawReleased;
void noteRelease() { directDrawReleased++; }

// The pixels of a surface, row after row.
std::vector<uint16_t> pixelsOf(IDirectDrawSurface *surface) {
    std::vector<uint16_t> out(kWidth * kHeight);
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (surface->Lock(NULL, &desc, DDLOCK_WAIT, NULL) != DD_OK) return out;
    for (int y = 0; y < kHeight; y++)
        memcpy(&out[y * kWidth], (unsigned char *)desc.lpSurface + y * desc.lPitch, kWidth * 2);
    surface->Unlock(desc.lpSurface);
    return out;
}

uint16_t rgb565(int r, int g, int b) { return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }

bool near565(uint16_t got, int r, int g, int b) {
    int gr = (got >> 11) << 3, gg = ((got >> 5) & 63) << 2, gb = (got & 31) << 3;
    return abs(gr - r) <= 16 && abs(gg - g) <= 16 && abs(gb - b) <= 16;
}

// A folder of its own for each test's files, and the host window that records commands.
struct PictureFixture : ::testing::Test {
    std::string folder;
    PictureSurfaces surfaces;
    IDirectDrawSurface *primary = NULL, *background = NULL;
    HWND host = NULL;
    VisModule module;
    static std::vector<int> commands;

    static LRESULT CALLBACK hostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_COMMAND) commands.push_back((int)LOWORD(wp));
        return DefWindowProcA(w, m, wp, lp);
    }

    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "pictures_test_" + std::to_string(GetCurrentProcessId()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        CreateDirectoryA(folder.c_str(), NULL);
        CreateDirectoryA((folder + "sub").c_str(), NULL);
        ASSERT_EQ(DD_OK, DirectDrawCreate(NULL, &testDraw, NULL));
        ASSERT_EQ(DD_OK, testDraw->SetCooperativeLevel(NULL, DDSCL_NORMAL));
        ASSERT_EQ(1, createTestSurface(&primary, kWidth, kHeight));
        ASSERT_EQ(1, createTestSurface(&background, kWidth, kHeight));
        surfaces = {primary, background, kWidth, kHeight, fillRect, copyRect, createTestSurface, noteRelease};
        WNDCLASSA wc;
        memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = hostProc;
        wc.lpszClassName = "PictureTestHost";
        RegisterClassA(&wc);
        host = CreateWindowA("PictureTestHost", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
        memset(&module, 0, sizeof module);
        module.hwndParent = host;
        commands.clear();
        directDrawReleased = 0;
        initPictures(NULL);
    }

    void TearDown() override {
        quitPictures();
        if (primary) primary->Release();
        if (background) background->Release();
        if (testDraw) testDraw->Release();
        testDraw = NULL;
        DestroyWindow(host);
        // The test's folder and everything in it (the path list ends with two NULs).
        std::string list = folder.substr(0, folder.size() - 1) + std::string(2, '\0');
        SHFILEOPSTRUCTA op;
        memset(&op, 0, sizeof op);
        op.wFunc = FO_DELETE;
        op.pFrom = list.c_str();
        op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        SHFileOperationA(&op);
    }

    std::string path(const std::string &name) { return folder + name; }

    void writeFile(const std::string &name, const std::vector<unsigned char> &bytes) {
        FILE *f = fopen(path(name).c_str(), "wb");
        ASSERT_TRUE(f != NULL) << name;
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }

    void writeText(const std::string &name, const std::string &text) {
        writeFile(name, std::vector<unsigned char>(text.begin(), text.end()));
    }

    // A flat BMP written through GDI's own format: a 24-bit bottom-up DIB.
    void writeBmp(const std::string &name, int width, int height, unsigned char r, unsigned char g, unsigned char b) {
        int stride = (width * 3 + 3) & ~3;
        std::vector<unsigned char> bytes(54 + stride * height);
        BITMAPFILEHEADER *file = (BITMAPFILEHEADER *)bytes.data();
        BITMAPINFOHEADER *info = (BITMAPINFOHEADER *)(bytes.data() + 14);
        file->bfType = 0x4D42;
        file->bfSize = (DWORD)bytes.size();
        file->bfOffBits = 54;
        info->biSize = sizeof *info;
        info->biWidth = width;
        info->biHeight = height;
        info->biPlanes = 1;
        info->biBitCount = 24;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                unsigned char *p = &bytes[54 + y * stride + x * 3];
                p[0] = b, p[1] = g, p[2] = r;
            }
        writeFile(name, bytes);
    }

    void pumpHostCommands() {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
};

std::vector<int> PictureFixture::commands;

}  // namespace

TEST_F(PictureFixture, BackgroundJpegFirstThenTheBmpOfTheSameName) {
    writeFile("a.jpg", encodeJpeg(flatPicture(640, 480, 200, 40, 40)));
    writeBmp("a.bmp", 64, 48, 40, 40, 200);
    ASSERT_EQ(1, loadBackgroundPicture(surfaces, path("a.bmp").c_str()));
    EXPECT_TRUE(near565(pixelsOf(background)[240 * kWidth + 320], 200, 40, 40));

    writeText("b.jpg", "not a picture");  // refused: the BMP, stretched to the screen
    writeBmp("b.bmp", 64, 48, 40, 40, 200);
    ASSERT_EQ(1, loadBackgroundPicture(surfaces, path("b.bmp").c_str()));
    std::vector<uint16_t> pixels = pixelsOf(background);
    EXPECT_EQ(rgb565(40, 40, 200), pixels[240 * kWidth + 320]);
    EXPECT_EQ(rgb565(40, 40, 200), pixels[479 * kWidth + 639]);

    EXPECT_EQ(0, loadBackgroundPicture(surfaces, path("missing.bmp").c_str()));
    writeText("c.bmp", "not a bitmap either");
    EXPECT_EQ(0, loadBackgroundPicture(surfaces, path("c.bmp").c_str()));
}

// A bitmap whose header claims more than the file holds never reaches the system's loader, which
// would read past the file's end: such a picture is passed over as an unreadable one.
TEST_F(PictureFixture, BackgroundBmpClaimingMoreThanItsFileIsRefused) {
    struct Case {
        const char *name;
        uint32_t offset;     // where the header says the rows start
        int32_t cut;         // bytes taken off the end of the file
    } cases[] = {
        {"far.bmp", 100000000, 0},
        {"last.bmp", 0xFFFFFFFFu, 0},
        {"short.bmp", 54, 640 * 3},
    };
    for (const Case &c : cases) {
        writeBmp(c.name, 640, 480, 40, 40, 200);
        std::string file = path(c.name);
        HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD written = 0;
        SetFilePointer(h, 10, NULL, FILE_BEGIN);
        WriteFile(h, &c.offset, 4, &written, NULL);
        SetFilePointer(h, 54 + 640 * 3 * 480 - c.cut, NULL, FILE_BEGIN);
        SetEndOfFile(h);
        CloseHandle(h);
        EXPECT_EQ(0, loadBackgroundPicture(surfaces, file.c_str())) << c.name;
    }
    writeBmp("fine.bmp", 640, 480, 40, 40, 200);
    EXPECT_EQ(1, loadBackgroundPicture(surfaces, path("fine.bmp").c_str()));
}

// A JPEG the library gets through only over corrupt data (here cut short) gives way to the bitmap
// of the same name; without one, what it decoded is shown.
TEST_F(PictureFixture, DamagedJpegGivesWayToTheBmp) {
    std::vector<unsigned char> cut = encodeJpeg(flatPicture(640, 480, 200, 40, 40));
    cut.resize(cut.size() / 2);
    writeFile("d.jpg", cut);
    writeBmp("d.bmp", 64, 48, 40, 40, 200);
    ASSERT_EQ(1, loadBackgroundPicture(surfaces, path("d.bmp").c_str()));
    EXPECT_EQ(rgb565(40, 40, 200), pixelsOf(background)[10 * kWidth + 320]);

    writeFile("e.jpg", cut);
    ASSERT_EQ(1, loadBackgroundPicture(surfaces, path("e.bmp").c_str()));
    EXPECT_TRUE(near565(pixelsOf(background)[10 * kWidth + 320], 200, 40, 40));
}

// The loading screen as a user sees it, drawn the same way into a surface of its own: the dark
// blue fill, each picture's line ending in 完了 in white or 失敗 in light red, 14 rows apart.
TEST_F(PictureFixture, AnimationFramesLoadingScreenAndHostCommands) {
    writeFile("one.jpg", encodeJpeg(flatPicture(640, 480, 200, 40, 40)));
    writeFile("sub\\two.jpg", encodeJpeg(flatPicture(320, 240, 40, 200, 40)));
    writeText("song.anm", "\r\n@back = 1,one.jpg\r\n@back = 2,sub\\two.jpg\r\n@back = 3,gone.jpg\r\n\r\n"
                          "[back=1,00:00:00][back=3,00:01:00][back=2,00:02:00]\r\n");
    ASSERT_EQ(kPicturesLoaded, loadAnimation(surfaces, &module, path("song.bmp").c_str()));
    pumpHostCommands();
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(40047, commands[0]);
    EXPECT_EQ(40045, commands[1]);
    ASSERT_EQ(3, animation.frameCount);
    EXPECT_EQ(1, framesLoaded);
    EXPECT_EQ(3, animation.switches.count);
    EXPECT_EQ(0, animation.switches.cursor);

    EXPECT_TRUE(near565(pixelsOf(frameSurfaceFor(1))[240 * kWidth + 320], 200, 40, 40));
    std::vector<uint16_t> two = pixelsOf(frameSurfaceFor(2));
    EXPECT_TRUE(near565(two[240 * kWidth + 320], 40, 200, 40));
    EXPECT_TRUE(near565(two[0 * kWidth + 320], 40, 200, 40));  // a doubled picture covers its first rows
    EXPECT_EQ(0, pixelsOf(frameSurfaceFor(3))[240 * kWidth + 320]);  // missing: a black frame
    EXPECT_EQ(frameSurfaceFor(1), frameSurfaceFor(9));  // unknown numbers show the first frame

    // The switch step walks the list one switch per frame.
    EXPECT_EQ(frameSurfaceFor(1), stepAnimationFrame(500));
    EXPECT_EQ(frameSurfaceFor(3), stepAnimationFrame(1500));
    EXPECT_EQ(frameSurfaceFor(2), stepAnimationFrame(60000));
    EXPECT_EQ(frameSurfaceFor(3), stepAnimationFrame(0));

    IDirectDrawSurface *expected = NULL;
    ASSERT_EQ(1, createTestSurface(&expected, kWidth, kHeight));
    fillRect(expected, 0, 0, kWidth, kHeight, 5);
    HDC dc;
    ASSERT_EQ(DD_OK, expected->GetDC(&dc));
    HFONT font = CreateFontA(12, 0, 0, 0, FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kTextDefaultFont);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const char *names[] = {"one.jpg", "sub\\two.jpg", "gone.jpg"};
    for (int i = 0; i < 3; i++) {
        char text[700];
        snprintf(text, sizeof text, kTextLoadingPicture, path(names[i]).c_str());
        SetTextColor(dc, 0xFFFFFF);
        TextOutA(dc, 0, 14 * i, text, (int)strlen(text));
        strcat(text, i < 2 ? kTextLoadingDone : kTextLoadingFailed);
        SetTextColor(dc, i < 2 ? 0xFFFFFF : 0x3232FF);
        TextOutA(dc, 0, 14 * i, text, (int)strlen(text));
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    expected->ReleaseDC(dc);
    std::vector<uint16_t> shown = pixelsOf(primary), wanted = pixelsOf(expected);
    expected->Release();
    int lit = 0, red = 0;
    for (uint16_t p : shown) lit += p == 0xFFFF, red += p == rgb565(0xFF, 0x32, 0x32);
    EXPECT_GT(lit, 200);
    EXPECT_GT(red, 20);
    EXPECT_TRUE(shown == wanted) << "the loading screen differs from its texts drawn the same way";
    EXPECT_EQ(5, shown[470 * kWidth + 630]);
    EXPECT_EQ(0, directDrawReleased);
}

TEST_F(PictureFixture, NoAnimationFileLeavesEverythingAlone) {
    EXPECT_EQ(kPicturesUnchanged, loadAnimation(surfaces, &module, path("none.bmp").c_str()));
    pumpHostCommands();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(0, animationShown());
    EXPECT_EQ(NULL, stepAnimationFrame(1000));
    EXPECT_EQ(background, shownFrameOr(background));
}

TEST_F(PictureFixture, ChooseBackgroundCachesTheStillPicture) {
    writeFile("song.jpg", encodeJpeg(flatPicture(640, 480, 200, 40, 40)));
    std::string song = path("song.mp3");
    ASSERT_EQ(kPicturesLoaded, chooseBackground(surfaces, &module, 0, "", song.c_str()));
    EXPECT_EQ(path("song.bmp"), currentBackgroundPath);
    fillRect(background, 0, 0, kWidth, kHeight, 0);
    // The same song again: the picture is taken as shown, nothing is read.
    ASSERT_EQ(kPicturesLoaded, chooseBackground(surfaces, &module, 0, "", song.c_str()));
    EXPECT_EQ(0, pixelsOf(background)[240 * kWidth + 320]);
    // AnimMode without an animation file: the still picture, as still mode shows it.
    currentBackgroundPath[0] = '\0';
    ASSERT_EQ(kPicturesLoaded, chooseBackground(surfaces, &module, 1, "", song.c_str()));
    EXPECT_TRUE(near565(pixelsOf(background)[240 * kWidth + 320], 200, 40, 40));
}

TEST_F(PictureFixture, ThumbnailOfAPictureAndOfAMissingOne) {
    writeFile("q.jpg", encodeJpeg(gradientPicture(640, 480)));
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP kept = CreateCompatibleBitmap(screen, 1, 1);
    HGDIOBJ original = SelectObject(dc, kept);
    HBITMAP thumbnail = makeThumbnail(dc, kept, path("q.jpg").c_str());
    ASSERT_TRUE(thumbnail != NULL);
    EXPECT_EQ((HGDIOBJ)kept, GetCurrentObject(dc, OBJ_BITMAP));
    SelectObject(dc, thumbnail);
    COLORREF left = GetPixel(dc, 2, 60), right = GetPixel(dc, 157, 60);
    EXPECT_LT((int)GetRValue(left), 24);  // red runs from 0 on the left to 255 on the right
    EXPECT_GT((int)GetRValue(right), 230);
    EXPECT_NEAR(96, (int)GetBValue(right), 12);
    HBITMAP missing = makeThumbnail(dc, kept, path("none.jpg").c_str());
    ASSERT_TRUE(missing != NULL);
    SelectObject(dc, missing);
    EXPECT_EQ(0u, GetPixel(dc, 80, 60) & 0xFFFFFF);
    SelectObject(dc, original);
    DeleteObject(thumbnail);
    DeleteObject(missing);
    DeleteObject(kept);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
}

}  // namespace pictures_test
