// The saved state: its exact layout, the round trip through the host's chunk operations, and
// how short, long, damaged and out-of-range chunks are read.
#include "HostDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// A NaN compares unequal to everything, itself included, so these constants serve only as chunk
// input; a NaN left in a parameter would fail the value comparisons below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The layout written out by hand: little-endian int32, int32, float32, then 45 float64.
std::vector<uint8_t> Chunk(int32_t w, int32_t h, float s, const std::vector<double>& values)
{
  // The fields are appended one by one rather than copied as a struct, so no padding can slip in.
  // With 45 values the result is 4 + 4 + 4 + 45 * 8 = 372 bytes, and value i starts at byte 12 + 8
  // * i.
  std::vector<uint8_t> bytes;
  const auto put = [&](const void* p, size_t n)
  {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n); // the test machine is little-endian
  };
  put(&w, 4);
  put(&h, 4);
  put(&s, 4);
  for (double v : values) put(&v, 8);
  return bytes;
}

// What a fresh instance holds, by parameter index: 0 at 0 to 21, Mix at 100, 0 at 23 to 32, Main
// Bypass and the ten band bypasses at 1, and Oversample at 0.
std::vector<double> Defaults()
{
  std::vector<double> v(45, 0.0);
  v[22] = 100;
  v[33] = 1;
  for (int i = 34; i < 44; ++i) v[i] = 1;
  return v;
}

// Reads the plain values, not the normalised ones, so a comparison with chunk contents is exact
// and free of conversion rounding.
std::vector<double> Values(const Quillmere& q)
{
  std::vector<double> v;
  for (int i = 0; i < 45; ++i) v.push_back(q.GetParam(i)->Value());
  return v;
}

// A distinct in-range, on-step value for every parameter.
std::vector<double> Distinct()
{
  // The first 22 values run from -11.5 to 9.5 in steps of 1, so a swap or shift among them shows.
  // From 23 on only 0 and 1 are possible, and they alternate: value 33 is 0 and value 44 is 1,
  // both the opposite of their defaults.
  std::vector<double> v(45);
  for (int i = 0; i < 22; ++i) v[i] = -11.5 + i;
  v[22] = 37.0;
  for (int i = 23; i < 45; ++i) v[i] = (i % 2) ? 0.0 : 1.0;
  return v;
}
} // namespace

TEST(SavedState, FreshInstanceSavesTwelveZeroBytesThenTheDefaults)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  const std::vector<uint8_t> saved = host.SaveChunk();
  // The whole vector is compared, so an editor field that is not zero in an instance whose editor
  // was never opened fails here just as a wrong default does.
  EXPECT_EQ(saved, Chunk(0, 0, 0.0f, Defaults()));
  EXPECT_EQ(saved.size(), 372u);
}

TEST(SavedState, LayoutMatchesAHandBuiltChunk)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  Quillmere& q = host.Plug();
  q.SetRememberedEditorState(600, 700, 1.5f);
  std::vector<double> values = Distinct();
  values[0] = 3.14; // kept off its step
  // Values go straight to the parameters without the host's normalised form, so the saved doubles
  // must match bit for bit, 3.14 included.
  for (int i = 0; i < 45; ++i) ASSERT_TRUE(q.GetParam(i)->Set(values[i]));
  EXPECT_EQ(host.SaveChunk(), Chunk(600, 700, 1.5f, values));
}

TEST(SavedState, RoundTripIntoASecondInstance)
{
  // The second instance is built with arguments of its own, so the saved state has to carry over
  // between differently configured instances.
  HostDouble a, b(44100.0, 1);
  ASSERT_TRUE(a.CreateAndInitialize());
  ASSERT_TRUE(b.CreateAndInitialize());
  // Host identifiers count from 1 while parameter indices count from 0: "1" is index 0, "23" is
  // Mix at 22 and "45" is Oversample at 44.
  const struct
  {
    const char* id;
    double normalized;
  } moves[] = {{"1", 0.73}, {"11", 0.2}, {"21", 0.9}, {"22", 0.1}, {"23", 0.33},
               {"25", 1.0}, {"34", 0.0}, {"36", 0.0}, {"45", 1.0}, {"10", 0.0001}};
  for (const auto& m : moves) ASSERT_EQ(a.SetParam(m.id, m.normalized), AAX_SUCCESS);
  a.Plug().SetRememberedEditorState(507, 540, 1.25f);

  const auto saved = a.SaveChunk();
  ASSERT_EQ(b.RestoreChunk(saved), AAX_SUCCESS);
  EXPECT_EQ(Values(b.Plug()), Values(a.Plug()));
  // Saving again from the second instance also covers the three editor fields, which the value
  // comparison above leaves out.
  EXPECT_EQ(b.SaveChunk(), saved);

  const Quillmere &qa = a.Plug(), &qb = b.Plug();
  // Exact equality is right for these doubles: both instances derive them from identical parameter
  // values by the same arithmetic.
  EXPECT_EQ(qb.inputGain, qa.inputGain);
  EXPECT_EQ(qb.outputGain, qa.outputGain);
  EXPECT_EQ(qb.mix, qa.mix);
  EXPECT_EQ(qb.mainBypass, qa.mainBypass);
  EXPECT_EQ(qb.oversampleFactor, qa.oversampleFactor);
  EXPECT_EQ(qb.dryDelayLength, qa.dryDelayLength);
  for (int k = 0; k < 10; ++k)
  {
    EXPECT_EQ(qb.eqGainDb[k], qa.eqGainDb[k]);
    EXPECT_EQ(qb.satGainDb[k], qa.satGainDb[k]);
    EXPECT_EQ(qb.satCutGainDb[k], qa.satCutGainDb[k]);
    EXPECT_EQ(qb.bandBypass[k], qa.bandBypass[k]);
  }
  // The host's list shows the restored values, and the change counter moved once.
  for (int i = 0; i < 45; ++i)
    EXPECT_EQ(b.HostValue(std::to_string(i + 1).c_str()), qb.GetParam(i)->GetNormalized()) << i;
  EXPECT_EQ(b.NumberOfChanges(), 1);
  EXPECT_EQ(qb.RememberedWidth(), 507);
  EXPECT_EQ(qb.RememberedHeight(), 540);
  EXPECT_EQ(qb.RememberedScale(), 1.25f);
}

namespace
{
// Every cached value follows from its parameter, as the hook leaves it.
void ExpectCachesFollowParameters(const Quillmere& q)
{
  // Expected results are computed from the parameters as they stand now, so this check works after
  // any restore, complete or cut short.
  const auto v = [&](int i) { return q.GetParam(i)->Value(); };
  for (int k = 0; k < 10; ++k)
  {
    EXPECT_EQ(q.eqGainDb[k], v(k));
    EXPECT_EQ(q.satGainDb[k], v(10 + k));
    // One parameter feeds two caches with opposite signs: a value of 3 at index 10 gives 3 in
    // satGainDb[0] and -3 in satCutGainDb[0].
    EXPECT_EQ(q.satCutGainDb[k], -v(10 + k));
    EXPECT_EQ(q.bandBypass[k], static_cast<int>(v(34 + k)));
  }
  // The input value counts twice: 12 gives 24 dB, a factor of about 15.85, whereas 12 on the
  // output gives about 3.98.
  EXPECT_EQ(q.inputGain, std::pow(10.0, (v(20) + v(20)) / 20.0));
  EXPECT_EQ(q.outputGain, std::pow(10.0, v(21) / 20.0));
  EXPECT_EQ(q.mix, v(22) / 100.0);
  EXPECT_EQ(q.mainBypass, static_cast<int>(v(33)));
  // Oversampling off is stored as factor 0, not 1. The delay length follows the same switch, 16 or
  // 80, so the two must change together.
  EXPECT_EQ(q.oversampleFactor, v(44) == 1.0 ? 2 : 0);
  EXPECT_EQ(q.dryDelayLength, v(44) == 1.0 ? 80 : 16);
}

// The values a restore starts from: every parameter at its maximum.
std::vector<double> Prior()
{
  // These differ from Distinct() at all of the first 23 values and at value 33, so a cut chunk
  // shows which parameters were restored and which kept what they had.
  std::vector<double> v(45, 12.0);
  v[22] = 100;
  for (int i = 23; i < 45; ++i) v[i] = 1;
  return v;
}

// One input chunk with everything expected after reading it: the returned position, all 45 values
// and the remembered editor fields.
struct ReadCase
{
  const char* name;
  std::vector<uint8_t> bytes;
  // The position after the last value read, or -1 when the chunk ends before all values are there.
  int expectedPos;
  std::vector<double> expectedValues;
  int width, height;
  float scale;
};

// Takes its own copy, so the caller's chunk stays whole. A size above the current one would pad
// with zeros instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
  bytes.resize(size);
  return bytes;
}

// The first n values come from head and the rest from tail; n must not exceed the length of
// either. With n = 33, values 0 to 32 are restored and 33 to 44 keep their prior setting.
std::vector<double> Merge(const std::vector<double>& head, size_t n, const std::vector<double>& tail)
{
  std::vector<double> v = tail;
  std::copy(head.begin(), head.begin() + static_cast<long>(n), v.begin());
  return v;
}

std::vector<ReadCase> ReadCases()
{
  const auto full = Chunk(600, 700, 1.5f, Distinct());
  // One further float64 after the last value makes 380 bytes; the expected position stays 372, so
  // the surplus is left unread.
  auto longer = full;
  const double extra = 99.0;
  longer.insert(longer.end(), reinterpret_cast<const uint8_t*>(&extra),
                reinterpret_cast<const uint8_t*>(&extra) + 8);

  std::vector<double> outOfRange = Defaults();
  // Continuous values are only clamped, so 150 becomes 100, while switches are rounded first and
  // then clamped: 0.6 and 0.5 become 1, 0.49 becomes 0.
  outOfRange[22] = 150; // Mix
  outOfRange[23] = 0.6; // Band 1 Mode
  outOfRange[44] = 0.5; // Oversample
  outOfRange[0] = 2.57; // E-31 Hz, not brought to its step
  outOfRange[1] = kInf;
  outOfRange[2] = -kInf;
  outOfRange[24] = 0.49;
  outOfRange[25] = -0.5; // halves away from zero: -1, clamped to 0
  std::vector<double> outOfRangeExpected = Defaults();
  outOfRangeExpected[22] = 100;
  outOfRangeExpected[23] = 1;
  outOfRangeExpected[44] = 1;
  outOfRangeExpected[0] = 2.57;
  outOfRangeExpected[1] = 12;
  outOfRangeExpected[2] = -12;
  outOfRangeExpected[24] = 0;
  outOfRangeExpected[25] = 0;

  std::vector<double> more = Defaults();
  // Whole numbers outside a switch's range clamp to the nearest end, so 7 gives 1 rather than
  // wrapping or falling back to the default.
  more[44] = 7;
  more[22] = -3;
  std::vector<double> moreExpected = Defaults();
  moreExpected[44] = 1;
  moreExpected[22] = 0;

  // A damaged chunk's not-a-number values restore the defaults.
  std::vector<double> nan = Distinct();
  nan[0] = kNaN;
  nan[22] = kNaN;
  nan[33] = -kNaN;
  nan[44] = kNaN;
  std::vector<double> nanExpected = Distinct();
  // Values 0 and 44 tell the default from the prior setting, 0 against 12 and 0 against 1; at 22
  // and 33 the two are the same.
  nanExpected[0] = 0;
  nanExpected[22] = 100;
  nanExpected[33] = 1;
  nanExpected[44] = 0;

  // The cut sizes follow the layout: 276 is 12 + 33 * 8, just before value 33, and 280 ends
  // halfway through it. Editor fields are read one at a time, so eight bytes still give width and
  // height while the scale becomes 0.
  return {
      {"Complete", full, 372, Distinct(), 600, 700, 1.5f},
      {"Longer", longer, 372, Distinct(), 600, 700, 1.5f},
      // Cut before "Main Bypass": the values that are there are restored, the rest keep theirs.
      {"CutBeforeValue33", Cut(full, 276), -1, Merge(Distinct(), 33, Prior()), 600, 700, 1.5f},
      {"CutInsideValue33", Cut(full, 280), -1, Merge(Distinct(), 33, Prior()), 600, 700, 1.5f},
      {"CutInsideValue0", Cut(full, 13), -1, Prior(), 600, 700, 1.5f},
      {"EditorFieldsOnly", Cut(full, 12), -1, Prior(), 600, 700, 1.5f},
      {"EightBytes", Cut(full, 8), -1, Prior(), 600, 700, 0.0f},
      {"FourBytes", Cut(full, 4), -1, Prior(), 600, 0, 0.0f},
      {"ThreeBytes", Cut(full, 3), -1, Prior(), 0, 0, 0.0f},
      {"Empty", {}, -1, Prior(), 0, 0, 0.0f},
      {"OutOfRange", Chunk(0, 0, 0.0f, outOfRange), 372, outOfRangeExpected, 0, 0, 0.0f},
      {"OutOfRangeMore", Chunk(0, 0, 0.0f, more), 372, moreExpected, 0, 0, 0.0f},
      {"NotANumber", Chunk(0, 0, 0.0f, nan), 372, nanExpected, 0, 0, 0.0f},
      // Damaged editor fields read as 0; the valid ones are kept as they are.
      {"NaNScale", Chunk(600, 700, std::numeric_limits<float>::quiet_NaN(), Distinct()), 372, Distinct(), 600,
       700, 0.0f},
      {"InfiniteScale", Chunk(600, 700, std::numeric_limits<float>::infinity(), Distinct()), 372, Distinct(),
       600, 700, 0.0f},
      {"NegativeScale", Chunk(600, 700, -1.5f, Distinct()), 372, Distinct(), 600, 700, 0.0f},
      {"NegativeWidth", Chunk(-600, 700, 1.5f, Distinct()), 372, Distinct(), 0, 700, 1.5f},
      {"NegativeHeight", Chunk(600, -1, 1.5f, Distinct()), 372, Distinct(), 600, 0, 1.5f},
      {"OutsideTheLimits", Chunk(100, 5000, 3.0f, Distinct()), 372, Distinct(), 100, 5000, 3.0f},
  };
}

class ChunkReading : public ::testing::TestWithParam<ReadCase>
{
};
} // namespace

TEST_P(ChunkReading, RestoresWhatIsThereAndRunsEveryHook)
{
  const ReadCase& c = GetParam();
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  Quillmere& q = host.Plug();
  const auto prior = Prior();
  for (int i = 0; i < 45; ++i) ASSERT_TRUE(q.GetParam(i)->Set(prior[i]));
  // Cached values that no parameter gives: only the restore's hooks can put them right.
  q.mix = 0.123;
  // Neither 7 nor 5 can come from a parameter, as the bypass is 0 or 1 and the factor 0 or 2. If a
  // short chunk skipped the hooks, these would survive.
  q.mainBypass = 7;
  q.oversampleFactor = 5;
  for (int k = 0; k < 10; ++k) q.eqGainDb[k] = 99.0;

  iplug::IByteChunk chunk;
  chunk.PutBytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
  // The plug-in is called directly here because the host path below reports success and would hide
  // the -1 of a short chunk.
  EXPECT_EQ(q.UnserializeState(chunk, 0), c.expectedPos);
  const auto values = Values(q);
  for (int i = 0; i < 45; ++i) EXPECT_EQ(values[i], c.expectedValues[i]) << "parameter " << i;
  EXPECT_EQ(q.RememberedWidth(), c.width);
  EXPECT_EQ(q.RememberedHeight(), c.height);
  EXPECT_EQ(q.RememberedScale(), c.scale);
  ExpectCachesFollowParameters(q);

  // Through the host: the restore completes with success whatever the chunk held.
  HostDouble second;
  ASSERT_TRUE(second.CreateAndInitialize());
  // The same prior values are needed here, since a cut chunk leaves some parameters as they were
  // and the two instances are compared afterwards.
  for (int i = 0; i < 45; ++i) second.Plug().GetParam(i)->Set(prior[i]);
  EXPECT_EQ(second.RestoreChunk(c.bytes), AAX_SUCCESS);
  EXPECT_EQ(Values(second.Plug()), Values(q));
  // The counter moves by one per restore, not per parameter, and does so even for an empty chunk.
  EXPECT_EQ(second.NumberOfChanges(), 1);
}

// The case name becomes the last part of the test name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Chunks, ChunkReading, ::testing::ValuesIn(ReadCases()),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(SavedState, NegativeStartPositionReadsNothingButRunsTheHooks)
{
  HostDouble host;
  ASSERT_TRUE(host.Create());
  Quillmere& q = host.Plug();
  q.SetRememberedEditorState(507, 540, 1.0f);
  q.mix = 0.5;
  const auto bytes = Chunk(600, 700, 1.5f, Distinct());
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  // The chunk is complete, so only the start position can make this fail.
  EXPECT_EQ(q.UnserializeState(chunk, -4), -1);
  EXPECT_EQ(Values(q), Defaults());
  // The default Mix of 100 gives 1.0, so the 0.5 set above can only have been replaced by a hook.
  EXPECT_EQ(q.mix, 1.0);
  // The width is neither the remembered 507 nor the chunk's 600: a failed read clears it to 0.
  EXPECT_EQ(q.RememberedWidth(), 0);
}

TEST(ChunkOperations, AnswerOnlyTheOneChunk)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  AAX_CEffectParameters& e = *host.Effect();
  constexpr uint32_t kID = 0x514C4D31;

  int32_t n = 0;
  EXPECT_EQ(e.GetNumberOfChunks(&n), AAX_SUCCESS);
  EXPECT_EQ(n, 1);

  for (int32_t index : {1, -1, 2})
  {
    // The preset 123 proves that a refused index writes 0 to the output instead of leaving it
    // alone.
    uint32_t id = 123;
    EXPECT_EQ(e.GetChunkIDFromIndex(index, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
  }
  uint32_t id = 0;
  EXPECT_EQ(e.GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kID);

  uint32_t size = 5;
  EXPECT_EQ(e.GetChunkSize(kID + 1, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(e.GetChunkSize(kID, &size), AAX_SUCCESS);
  EXPECT_EQ(size, 372u);

  // Saving: a wrong identifier or a record too small for the chunk gets nothing.
  std::vector<uint8_t> buffer(372, 0xAB);
  AAX_SPlugInChunk record;
  record.mData = buffer.data();
  record.mCapacity = 372;
  // The 7 here and the 0xAB fill are markers: both must survive the three refused calls below.
  record.mSize = 7;
  EXPECT_EQ(e.GetChunk(0, &record), AAX_ERROR_INVALID_CHUNK_ID);
  // One byte short of the 372 needed. This is reported with the same error as a missing record.
  record.mCapacity = 371;
  EXPECT_EQ(e.GetChunk(kID, &record), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(e.GetChunk(kID, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(record.mSize, 7u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(372, 0xAB));

  // Restoring: a wrong identifier or no record changes nothing.
  const auto zeros = Chunk(0, 0, 0.0f, std::vector<double>(45, 0.0));
  // The all-zero values differ from the defaults at Mix and at the bypasses, so a restore applied
  // despite the wrong identifier would be seen below.
  EXPECT_EQ(host.RestoreChunk(zeros, 0x41424344), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(e.SetChunk(kID, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(Values(host.Plug()), Defaults());
  EXPECT_EQ(host.NumberOfChanges(), 0);
}

TEST(ChunkOperations, CompareIsByteForByte)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  host.SetParam("5", 0.3);
  auto saved = host.SaveChunk();
  // The bytes are taken by value because the record needs a pointer to writable data, and the copy
  // lives until the call has returned.
  const auto compare = [&](std::vector<uint8_t> bytes, uint32_t id = Quillmere::kUniqueID)
  {
    AAX_SPlugInChunk record;
    record.mChunkID = id;
    record.mData = bytes.data();
    record.mSize = record.mCapacity = static_cast<uint32_t>(bytes.size());
    // Starts as true so that each false below must have been written by the call, the one for a
    // wrong identifier included.
    bool equal = true;
    const AAX_Result result = host.Effect()->CompareActiveChunk(&record, &equal);
    return std::make_pair(result, equal);
  };
  EXPECT_EQ(compare(saved), std::make_pair(AAX_Result{AAX_SUCCESS}, true));
  auto flipped = saved;
  // Byte 200 lies in value 23, at 12 + 23 * 8 + 4. The flip turns its 0 into a tiny number that a
  // restore would round back to 0, so only a comparison of bytes can notice it.
  flipped[200] ^= 1;
  EXPECT_EQ(compare(flipped), std::make_pair(AAX_Result{AAX_SUCCESS}, false));
  // A different length is an answer, not an error: the call succeeds and reports unequal, although
  // the first 371 bytes match.
  EXPECT_EQ(compare(Cut(saved, 371)), std::make_pair(AAX_Result{AAX_SUCCESS}, false));
  auto longer = saved;
  longer.push_back(0);
  EXPECT_EQ(compare(longer), std::make_pair(AAX_Result{AAX_SUCCESS}, false));
  EXPECT_EQ(compare(saved, 1), std::make_pair(AAX_Result{AAX_ERROR_INVALID_CHUNK_ID}, false));
  // Now the instance changes while the saved bytes stay the same, which shows that the comparison
  // uses the current state.
  host.SetParam("5", 0.4);
  EXPECT_EQ(compare(saved), std::make_pair(AAX_Result{AAX_SUCCESS}, false));
}

// A restored value is announced to the host under its identifier without moving the parameter
// by the rounding of its normalised form.
TEST(ChunkOperations, RestoreAnnouncesValuesWithoutRoundingThem)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  std::vector<double> values = Defaults();
  // These run from -11.9 to about 10.86, inside the range of -12 to 12, so clamping cannot alter
  // them and exact equality can be demanded.
  for (int i = 0; i < 22; ++i) values[i] = -11.9 + 1.0837 * i; // off-step values
  values[22] = 33.333333333333336;
  ASSERT_EQ(host.RestoreChunk(Chunk(0, 0, 0.0f, values)), AAX_SUCCESS);
  EXPECT_EQ(Values(host.Plug()), values);
  double bypass = -1;
  host.Effect()->GetParameterNormalizedValue(iplug::IPlugAAX::kMasterBypassID, &bypass);
  EXPECT_EQ(bypass, 0.0);
  // One entry per parameter, including those from 23 on, whose restored values equal what the
  // instance already held.
  EXPECT_EQ(host.Plug().NPendingParamChanges(), 45); // queued for the editor
}
