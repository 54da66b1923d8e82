// The bundle's exported symbols and what a host does with its entry points and creation
// procedures.
#include "AAX_IEffectGUI.h"
#include "host/HostEffect.h"
#include "host/LoadedBundle.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <dlfcn.h>
#include <set>
#include <string>

namespace
{
using host::LoadedBundle;

// The set is compared for equality, so an extra symbol that leaks out of the library fails as
// surely as a missing entry point.
TEST(EntryPointsTest, OnlyTheSevenEntryPointsAreExported)
{
  const std::string library = std::string(QUILLMERE_TEST_BUNDLE) + "/Contents/Quillmere.so";
  // Lists the dynamic symbols the library defines, leaving out those it imports.
  FILE* nm = popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> symbols;
  char line[512];
  while (std::fgets(line, sizeof(line), nm))
  {
    // The widths are one less than the buffers to leave room for the closing NUL. Lines without
    // all three fields are skipped.
    char address[64], type[8], name[400];
    if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3) symbols.insert(name);
  }
  // pclose returns the status of the command, so a missing or failing nm shows here and not as a
  // puzzling difference between sets.
  ASSERT_EQ(pclose(nm), 0);
  const std::set<std::string> expected = {"ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory",
                                          "ACFCanUnloadNow",   "ACFStartup",           "ACFShutdown",
                                          "ACFGetSDKVersion"};
  EXPECT_EQ(symbols, expected);
}

TEST(EntryPointsTest, BundleInformationNamesIdentifierAndVersion)
{
  host::BundleInfo info;
  std::string error;
  ASSERT_TRUE(LoadedBundle::ReadInfo(QUILLMERE_TEST_BUNDLE, info, error)) << error;
  EXPECT_EQ(info.identifier, QUILLMERE_BUNDLE_ID);
  EXPECT_EQ(info.version, "1.1.0");
  EXPECT_EQ(info.executable, "Quillmere.so");
}

TEST(EntryPointsTest, MissingBundleIsReportedByPath)
{
  LoadedBundle bundle;
  std::string error;
  EXPECT_FALSE(bundle.Open("/nonexistent/Quillmere.aaxplugin", error));
  EXPECT_NE(error.find("/nonexistent/Quillmere.aaxplugin"), std::string::npos) << error;
}

// Loads the library by hand because LoadedBundle brings its own host services, and this test has
// to start the bundle with none.
TEST(EntryPointsTest, WithoutHostServicesReportsAreDroppedAndTheDescriptionGoesOn)
{
  const std::string library = std::string(QUILLMERE_TEST_BUNDLE) + "/Contents/Quillmere.so";
  // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here with a
  // message from dlerror and not in the middle of a call.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  const auto startup = reinterpret_cast<ACFStartupProc>(dlsym(handle, "ACFStartup"));
  const auto shutdown = reinterpret_cast<ACFShutdownProc>(dlsym(handle, "ACFShutdown"));
  const auto registerPlugin = reinterpret_cast<ACFRegisterPluginProc>(dlsym(handle, "ACFRegisterPlugin"));
  const auto registerComponent =
      reinterpret_cast<ACFRegisterComponentProc>(dlsym(handle, "ACFRegisterComponent"));
  const auto classFactory = reinterpret_cast<ACFGetClassFactoryProc>(dlsym(handle, "ACFGetClassFactory"));
  const auto sdkVersion = reinterpret_cast<ACFGetSDKVersionProc>(dlsym(handle, "ACFGetSDKVersion"));
  // All of the pointers are called below, so a missing one must end the test first.
  ASSERT_TRUE(startup && shutdown && registerPlugin && registerComponent && classFactory && sdkVersion);

  ASSERT_EQ(startup(nullptr), AAX_SUCCESS);
  host::RecordingCollection c;
  // The same failure as AddNameFails in description_test.cpp, where it leads to reports and a
  // trace.
  c.log.FailOn("AddName", 1, AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(registerPlugin(&c), AAX_ERROR_INVALID_PARAMETER_ID);
  // With services the trace would be the last entry. Ending at the version shows that the
  // description ran to its end and the trace went nowhere.
  EXPECT_EQ(c.log.Entries().back(), "SetPackageVersion(65792)");
  EXPECT_EQ(registerPlugin(nullptr), AAX_ERROR_NULL_OBJECT);

  uint64_t version = 0;
  EXPECT_EQ(sdkVersion(&version), AAX_SUCCESS);
  EXPECT_NE(version, 0u);
  // Starts out non-null so that the check below proves the refused call clears it.
  void* proc = &version;
  EXPECT_EQ(classFactory(0, &proc), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(proc, nullptr);
  EXPECT_EQ(registerComponent(&c, 0), AAX_ERROR_UNIMPLEMENTED);
  // Shutdown comes before the library is unloaded, as the function pointers are invalid after
  // dlclose.
  EXPECT_EQ(shutdown(), AAX_SUCCESS);
  dlclose(handle);
}

// Registers the bundle once for each test and keeps the collection its effects are created from.
// Members are destroyed in reverse order, so the collection goes before the bundle it was filled
// by.
class InstanceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    ASSERT_TRUE(bundle.Open(QUILLMERE_TEST_BUNDLE, error)) << error;
    ASSERT_EQ(bundle.Register(collection), AAX_SUCCESS);
    // Effect() takes the first entry without a check and relies on this.
    ASSERT_EQ(collection.effects.size(), 1u);
  }
  const host::RecordingEffect& Effect() const { return *collection.effects[0].second; }

  LoadedBundle bundle;
  host::RecordingCollection collection;
};

// Checks the answer before, during and after the life of an effect and then of an editor object,
// as each must hold the library on its own.
TEST_F(InstanceTest, CanUnloadOnlyWithoutLiveObjects)
{
  EXPECT_TRUE(bundle.CanUnloadNow());
  std::string error;
  {
    // The inner block ends the effect's life before the next check.
    auto effect = host::HostEffect::Create(Effect(), 2, error);
    ASSERT_NE(effect, nullptr) << error;
    EXPECT_FALSE(bundle.CanUnloadNow());
  }
  EXPECT_TRUE(bundle.CanUnloadNow());

  std::unique_ptr<AAX_IEffectGUI> gui = host::CreateEditorObject(Effect(), error);
  ASSERT_NE(gui, nullptr) << error;
  EXPECT_FALSE(bundle.CanUnloadNow());
  gui.reset();
  EXPECT_TRUE(bundle.CanUnloadNow());
}

TEST_F(InstanceTest, EditorObjectOpensAndClosesTheEditorOfItsEffect)
{
  std::string error;
  auto effect = host::HostEffect::Create(Effect(), 2, error);
  ASSERT_NE(effect, nullptr) << error;
  ASSERT_EQ(effect->Initialize(48000.0), AAX_SUCCESS);
  std::unique_ptr<AAX_IEffectGUI> gui = host::CreateEditorObject(Effect(), error);
  ASSERT_NE(gui, nullptr) << error;

  // A null view is accepted once the effect is set, so the refusal here comes from the missing
  // effect.
  EXPECT_EQ(gui->CreateViewContents(nullptr), AAX_ERROR_NULL_OBJECT) << "no effect yet";
  ASSERT_EQ(gui->SetEffect(effect->CreatedEffect()), AAX_SUCCESS);
  ASSERT_EQ(gui->CreateViewContents(nullptr), AAX_SUCCESS);
  EXPECT_TRUE(gui->IsViewOpen());
  EXPECT_EQ(gui->DeleteViewContents(), AAX_SUCCESS);
  EXPECT_FALSE(gui->IsViewOpen());

  // Deleting the editor object closes an open editor and lets go of the effect.
  ASSERT_EQ(gui->CreateViewContents(nullptr), AAX_SUCCESS);
  // The editor object goes first, while its view is still open. If it kept a hold on the effect or
  // the view, the bundle would still count live objects at the end.
  gui.reset();
  effect.reset();
  EXPECT_TRUE(bundle.CanUnloadNow());
}

// One and two channels match the two described components. Other counts give no effect and an
// error that names the count, such as "3 channel".
TEST_F(InstanceTest, ChannelCountsPickTheComponent)
{
  std::string error;
  for (int channels : {1, 2})
  {
    auto effect = host::HostEffect::Create(Effect(), channels, error);
    EXPECT_NE(effect, nullptr) << channels << ": " << error;
  }
  for (int channels : {0, 3, 16})
  {
    EXPECT_EQ(host::HostEffect::Create(Effect(), channels, error), nullptr) << channels;
    EXPECT_NE(error.find(std::to_string(channels) + " channel"), std::string::npos) << error;
  }
}

TEST_F(InstanceTest, HostParametersAfterInitialisation)
{
  std::string error;
  auto effect = host::HostEffect::Create(Effect(), 2, error);
  ASSERT_NE(effect, nullptr) << error;
  ASSERT_EQ(effect->Initialize(44100.0), AAX_SUCCESS);
  const std::vector<host::HostParameter> params = effect->Parameters();
  ASSERT_EQ(params.size(), 46u);
  // With 46 entries this covers identifiers 1 to 45. The loop leaves out the first entry, whose
  // identifier is not a number in this sequence.
  for (size_t i = 1; i < params.size(); ++i) EXPECT_EQ(params[i].id, std::to_string(i));
  const host::HostParameter* input = host::FindParameter(params, "Input");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->id, "21");
  // Equal pointers show that identifier and name lead to the same element of the list, not just to
  // equal ones.
  EXPECT_EQ(host::FindParameter(params, "34"), host::FindParameter(params, "Main Bypass"));
  // Names are matched with their case.
  EXPECT_EQ(host::FindParameter(params, "input"), nullptr);

  // A plain value reaches the effect normalised over the parameter's range.
  ASSERT_EQ(effect->SetPlainValue(*input, 6.0), AAX_SUCCESS);
  // Input runs from -12 to 12, so 6 becomes (6 + 12) / 24 = 0.75. Below, 12.5 is past the upper
  // end and is refused, while the lower end itself is allowed and gives exactly 0.
  EXPECT_DOUBLE_EQ(effect->NormalizedValue("21"), 0.75);
  double normalized = 0.0;
  EXPECT_FALSE(host::NormalizePlain(*input, 12.5, normalized));
  EXPECT_TRUE(host::NormalizePlain(*input, -12.0, normalized));
  EXPECT_EQ(normalized, 0.0);
}

// Moves the state of one instance into another, with a value set first so that the copy can be
// told from a fresh instance.
TEST_F(InstanceTest, ChunkRoundTripThroughTheHost)
{
  std::string error;
  auto a = host::HostEffect::Create(Effect(), 2, error);
  auto b = host::HostEffect::Create(Effect(), 2, error);
  ASSERT_TRUE(a && b) << error;
  ASSERT_EQ(a->Initialize(48000.0), AAX_SUCCESS);
  ASSERT_EQ(b->Initialize(48000.0), AAX_SUCCESS);
  ASSERT_EQ(a->SetNormalizedValue("23", 0.25), AAX_SUCCESS); // "Mix" 25 %
  std::vector<unsigned char> chunk;
  ASSERT_EQ(a->GetChunk(chunk), AAX_SUCCESS);
  EXPECT_EQ(chunk.size(), 372u);
  // Read just before the chunk is set, since initialisation may have counted changes already. A
  // whole chunk must then count as one change, not one for each parameter.
  const int64_t changes = b->Changes();
  ASSERT_EQ(b->SetChunk(chunk), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(b->NormalizedValue("23"), 0.25);
  EXPECT_EQ(b->Changes(), changes + 1);
}
} // namespace
