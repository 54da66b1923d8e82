// Resource look-up: scale order, scaled names, the three places, image sizes in points and what a
// missing or unsupported file gives.
#include "IGraphicsResources.h"
#include "igraphics_fixture.h"

#include <fstream>

using namespace igtest;

// The tests run the resource look-up against real files in a scratch folder, from the pure helpers
// for scale order and scaled names, through the path search, to loaded bitmaps and fonts. The
// loading tests share one order of calls: put the files in place, create the graphics object, set
// the shared sub-path (and the screen scale where it matters), then load. A failed look-up shows
// as an empty path, an invalid bitmap or a false result.
TEST(IGraphicsResources, ScaleOrderStartsAtTargetThenDescends)
{
  // Targets outside 1 to 3 take the nearest end: 0 searches like 1, and 4 like 3. After the target
  // the remaining scales descend, so target 2 gives 2, 3, 1 and a larger image is tried before a
  // smaller one.
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {0, {1, 3, 2}}, {1, {1, 3, 2}}, {2, {2, 3, 1}}, {3, {3, 2, 1}}, {4, {3, 2, 1}}};
  for (const auto& [target, order] : cases) EXPECT_EQ(order, ScaleSearchOrder(target)) << "target " << target;
}

TEST(IGraphicsResources, ScaledNamesFollowThePattern)
{
  const std::vector<std::tuple<std::string, int, std::string>> cases = {
      {"BG.png", 1, "BG.png"},
      {"BG.png", 2, "BG@2x.png"},
      {"WFADER.png", 3, "WFADER@3x.png"},
      {"noext", 2, "noext@2x"},
      {"/a.b/img.jpeg", 2, "/a.b/img@2x.jpeg"},
      {"/a.b/img", 2, "/a.b/img@2x"}};
  for (const auto& [name, scale, expected] : cases) EXPECT_EQ(expected, ScaledResourceName(name, scale));
}

TEST(IGraphicsResources, BundleFoundFromModulePathWhenItsInfoFileNamesTheIdentifier)
{
  ScratchResources scratch;
  // The library sits one folder below Contents, beside Resources, so the look-up has to climb from
  // the module path to reach both Info.plist and the result.
  const fs::path contents = scratch.Root() / "Quillmere.aaxplugin" / "Contents";
  fs::create_directories(contents / "x86_64-linux");
  fs::create_directories(contents / "Resources");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // look-up reads it.
  std::ofstream(contents / "Info.plist") << "<key>CFBundleIdentifier</key><string>com.example.fx</string>";
  const std::string lib = (contents / "x86_64-linux" / "Fx.so").string();

  EXPECT_EQ((contents / "Resources").string(), FindBundleResourcesFromPath(lib, "com.example.fx"));
  EXPECT_EQ("", FindBundleResourcesFromPath(lib, "com.example"));     // a prefix of the identifier
  EXPECT_EQ("", FindBundleResourcesFromPath(lib, "com.example.fx2")); // a longer identifier
  EXPECT_EQ("", FindBundleResourcesFromPath("/usr/lib/libc.so", "com.example.fx"));
}

TEST(IGraphicsResources, MusicFolderThenAbsolutePath)
{
  ScratchResources scratch;
  std::ofstream(scratch.Resources() / "a.txt") << "x";
  std::ofstream(scratch.Root() / "b.txt") << "x";
  // No bundle matches this identifier, so the search moves on to the music folder, where the third
  // argument picks the product's own sub-folder. With "Other" in the next check the same file is
  // not found.
  EXPECT_EQ((scratch.Resources() / "a.txt").string(), LocateResource("a.txt", "no.such.bundle", "Quillmere"));
  EXPECT_EQ("", LocateResource("a.txt", "no.such.bundle", "Other"));
  // b.txt lies in the scratch root, outside the product's Resources folder, so its bare name fails
  // while its full path below succeeds.
  EXPECT_EQ("", LocateResource("b.txt", "no.such.bundle", "Quillmere"));
  const std::string abs = (scratch.Root() / "b.txt").string();
  EXPECT_EQ(abs, LocateResource(abs, "no.such.bundle", "Quillmere"));

  // Without XDG_MUSIC_DIR the music folder is $HOME/Music.
  unsetenv("XDG_MUSIC_DIR");
  const char* oldHome = getenv("HOME");
  // The value is copied because setenv below may invalidate the pointer that getenv returned.
  const std::string savedHome = oldHome ? oldHome : "";
  fs::create_directories(scratch.Root() / "Music" / "Quillmere" / "Resources");
  std::ofstream(scratch.Root() / "Music" / "Quillmere" / "Resources" / "c.txt") << "x";
  setenv("HOME", scratch.Root().c_str(), 1);
  EXPECT_EQ((scratch.Root() / "Music" / "Quillmere" / "Resources" / "c.txt").string(),
            LocateResource("c.txt", "", "Quillmere"));
  setenv("HOME", savedHome.c_str(), 1);
}

// Which file LoadBitmap takes for the files present and the screen scale, and the size in points.
struct BitmapCase
{
  std::vector<std::pair<std::string, std::pair<int, int>>> files; // name, pixel width and height
  float screenScale;
  // The scale is that of the file taken, not of the screen. Width and height are pixels divided by
  // that scale with the fraction dropped, and the height covers the whole strip.
  int expectScale, expectW, expectH;
};

class IGraphicsLoadBitmap : public ::testing::TestWithParam<BitmapCase>
{
};

TEST_P(IGraphicsLoadBitmap, TakesFirstScaleFoundAndTruncatesPoints)
{
  const BitmapCase& c = GetParam();
  ScratchResources scratch;
  for (const auto& [name, size] : c.files)
    WriteStrip(scratch.Resources() / name, size.first, size.second, 1, {COLOR_WHITE});
  RecordingDelegate d;
  IGraphicsMac g(d, 100, 100, 60, 1.f);
  g.SetSharedResourcesSubPath("Quillmere");
  // The scale has to be set before the load, since it decides which file is tried first.
  g.SetScreenScale(c.screenScale);
  const IBitmap b = g.LoadBitmap("IMG.png", 2, false, 0);
  ASSERT_TRUE(b.IsValid());
  EXPECT_EQ(c.expectScale, b.GetDrawScale());
  EXPECT_EQ(c.expectW, b.W());
  EXPECT_EQ(c.expectH, b.H());
  // The bitmap is loaded as two frames stacked vertically, so a frame is half the height: 20
  // points give 10, and 22 give 11.
  EXPECT_EQ(c.expectH / 2, b.FH());
  EXPECT_EQ(2, b.N());
}

// Several cases leave out the file for the wanted scale to force a fallback. With scale 2 and no
// @2x file, the 33 by 66 pixel @3x image is taken and measures 33/3 = 11 by 66/3 = 22 points.
INSTANTIATE_TEST_SUITE_P(
    Scales, IGraphicsLoadBitmap,
    ::testing::Values(
        BitmapCase{{{"IMG.png", {10, 20}}, {"IMG@2x.png", {21, 41}}}, 1.f, 1, 10, 20},
        BitmapCase{{{"IMG.png", {10, 20}}, {"IMG@2x.png", {21, 41}}}, 2.f, 2, 10, 20}, // 21/2, 41/2 truncated
        BitmapCase{{{"IMG.png", {10, 20}}, {"IMG@2x.png", {20, 40}}}, 1.5f, 2, 10, 20}, // 1.5 rounds up to 2
        BitmapCase{{{"IMG@2x.png", {20, 40}}, {"IMG@3x.png", {30, 60}}}, 1.f, 3, 10, 20}, // order 1, 3, 2
        BitmapCase{{{"IMG.png", {10, 20}}, {"IMG@3x.png", {33, 66}}}, 2.f, 3, 11, 22},    // order 2, 3, 1
        BitmapCase{{{"IMG.png", {10, 20}}, {"IMG@2x.png", {20, 40}}}, 3.f, 2, 10, 20},    // order 3, 2, 1
        BitmapCase{
            {{"IMG.png", {10, 20}}, {"IMG@3x.png", {30, 60}}}, 4.f, 3, 10, 20})); // above 3 counts as 3

TEST(IGraphicsLoadBitmap, MissingOrUnsupportedGivesEmptyBitmap)
{
  ScratchResources scratch;
  // This file exists, so its refusal comes from its type and not from a failed search. BAD.png has
  // an accepted extension and fails later, when its content is decoded.
  std::ofstream(scratch.Resources() / "IMG.bmp") << "BM";
  std::ofstream(scratch.Resources() / "BAD.png") << "not a png";
  RecordingDelegate d;
  IGraphicsMac g(d, 100, 100, 60, 1.f);
  g.SetSharedResourcesSubPath("Quillmere");
  for (const char* name : {"MISSING.png", "IMG.bmp", "BAD.png", "", "IMG"})
  {
    // The frame count of 61 must not survive a failed load: N() has to be 0, and FH() has to cope
    // with having no frames.
    const IBitmap b = g.LoadBitmap(name, 61, false, 0);
    EXPECT_FALSE(b.IsValid()) << name;
    EXPECT_EQ(0, b.W());
    EXPECT_EQ(0, b.H());
    EXPECT_EQ(0, b.N());
    EXPECT_EQ(0, b.FH());
  }
}

TEST(IGraphicsLoadBitmap, JpegAndCacheShareTheDecodedImage)
{
  ScratchResources scratch;
  std::vector<uint8_t> rgb(8 * 8 * 3, 128);
  // The upper-case, four-letter extension checks that JPEG files are recognised whatever the case
  // of their extension.
  ASSERT_NE(0, stbi_write_jpg((scratch.Resources() / "J.JPEG").c_str(), 8, 8, 3, rgb.data(), 90));
  WriteStrip(scratch.Resources() / "P.png", 4, 4, 1, {COLOR_WHITE});
  RecordingDelegate d;
  IGraphicsMac g(d, 100, 100, 60, 1.f);
  g.SetSharedResourcesSubPath("Quillmere");
  EXPECT_EQ(8, g.LoadBitmap("J.JPEG").W());
  // Both loads return the same decoded image, yet the second has two frames. The frame count
  // therefore belongs to the IBitmap and not to the cached image.
  const IBitmap a = g.LoadBitmap("P.png"), b = g.LoadBitmap("P.png", 2);
  EXPECT_EQ(a.GetAPIBitmap(), b.GetAPIBitmap());
  EXPECT_EQ(2, b.N());
}

TEST(IGraphicsFont, LoadFontFindsFileLikeAnImageAndAnswersFalseWhenMissing)
{
  ScratchResources scratch;
  RecordingDelegate d;
  IGraphicsMac g(d, 100, 100, 60, 1.f);
  g.SetSharedResourcesSubPath("Quillmere");
  EXPECT_FALSE(g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  // With no font loaded, measuring text gives zero width instead of failing.
  EXPECT_EQ(0.f, g.MeasureText(DEFAULT_TEXT, "-3.5 dB").W());
  // The name can now be found but the content is not a font, so this failure comes from parsing
  // and not from the search.
  std::ofstream(scratch.Resources() / "junk.ttf") << "not a font";
  EXPECT_FALSE(g.LoadFont("Junk", "junk.ttf"));
  // Skipping leaves the test here, after the failure checks have run. What follows needs a real
  // font file.
  if (!fs::exists(kFontPath)) GTEST_SKIP() << "font not installed";
  fs::copy_file(kFontPath, scratch.Resources() / "Roboto-Regular.ttf");
  // The same name failed at the start of the test, so a failed load must not be remembered.
  EXPECT_TRUE(g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  const IRECT box = g.MeasureText(DEFAULT_TEXT, "-3.5 dB");
  EXPECT_GT(box.W(), 30.f);
  EXPECT_LT(box.W(), 50.f);
  EXPECT_FLOAT_EQ(14.f, box.H());
}
