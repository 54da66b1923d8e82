#pragma once
// One effect instance as a host runs it: made through the bundle's creation procedure for the
// component that matches a channel count, with the host's controller (sample rate, stem formats,
// latency report), automation delegate and render record. Main thread unless said otherwise.
#include "AAX_IComponentDescriptor.h"
#include "AAX_VController.h"
#include "host/DescriptionRecorder.h"
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class AAX_CEffectParameters;
class AAX_IEffectGUI;
class AAX_IEffectParameters;

namespace host
{

class HostController final : public AAX_VController
{
public:
  HostController(double sampleRate, AAX_EStemFormat input, AAX_EStemFormat output)
      : mSampleRate(sampleRate), mInput(input), mOutput(output)
  {
  }
  AAX_Result GetSampleRate(double* outRate) const override;
  AAX_Result GetInputStemFormat(AAX_EStemFormat* outFormat) const override;
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* outFormat) const override;
  // Render thread: two atomic operations, no lock, no allocation.
  AAX_Result SetSignalLatency(int32_t samples) override;

  void SetSampleRate(double rate) { mSampleRate = rate; }
  // Any thread; the last value the effect reported and how many reports it made.
  int32_t Latency() const { return mLatency.load(std::memory_order_acquire); }
  int LatencyReports() const { return mLatencyReports.load(std::memory_order_acquire); }

private:
  double mSampleRate;
  AAX_EStemFormat mInput, mOutput;
  static_assert(std::atomic<int32_t>::is_always_lock_free);
  std::atomic<int32_t> mLatency{0};
  std::atomic<int> mLatencyReports{0};
};

// Keeps the effect's gesture and value requests; the host applies value requests when it
// next runs its own work (HostEffect::Idle), not inside the effect's call.
class HostAutomation final : public AAX_IAutomationDelegate
{
public:
  AAX_Result PostTouchRequest(const char* paramID) override;
  AAX_Result PostSetValueRequest(const char* paramID, double normalizedValue) override;
  AAX_Result PostReleaseRequest(const char* paramID) override;

  struct Request
  {
    enum Kind
    {
      Touch,
      Value,
      Release
    } kind;
    std::string id;
    double value;
  };
  std::vector<Request> requests; // every request, in order
  size_t applied = 0;            // value requests before this index are applied
};

struct HostParameter
{
  std::string id;
  std::string name;
  double minimum = 0.0, maximum = 1.0, defaultValue = 0.0;
  std::string label;
  bool continuous = true;
};

class HostEffect
{
public:
  // Makes an instance of the component whose stems have `channels` channels. Null with a
  // message when there is no such component or the creation procedure gives no object.
  static std::unique_ptr<HostEffect> Create(const RecordingEffect& effect, int channels, std::string& error);
  ~HostEffect(); // releases the effect

  // Hands the effect the controller and the automation delegate at this sample rate.
  AAX_Result Initialize(double sampleRate);

  // The host parameters in the effect's order (master bypass first). Empty before Initialize
  // when the effect registers them there.
  std::vector<HostParameter> Parameters() const;
  // Plain value -> normalised (value - min) / (max - min), through the host's parameter path.
  AAX_Result SetPlainValue(const HostParameter& parameter, double value);
  AAX_Result SetNormalizedValue(const std::string& id, double normalized);
  double NormalizedValue(const std::string& id) const;
  int64_t Changes() const;

  AAX_Result GetChunk(std::vector<unsigned char>& data) const;
  AAX_Result SetChunk(const std::vector<unsigned char>& data);

  // Render thread: one call of the component's process procedure for `frames` frames.
  // The channel pointers hold Channels() buffers of at least `frames` samples.
  void Render(const float* const* inputs, float* const* outputs, int32_t frames);
  // Applies pending value requests of the automation delegate.
  void Idle();

  int Channels() const { return mChannels; }
  const HostController& Controller() const { return mController; }
  const HostAutomation& Automation() const { return mAutomation; }
  AAX_IEffectParameters* Effect() const { return mEffect; }
  // The effect as the creation procedure returned it (what an editor object's SetEffect takes).
  AAX_CEffectParameters* CreatedEffect() const { return mCreated; }

private:
  HostEffect(const RecordingComponent& component, int channels, AAX_CEffectParameters* created,
             AAX_IEffectParameters* effect, AAX_EStemFormat in, AAX_EStemFormat out);

  const RecordingComponent& mComponent;
  int mChannels;
  AAX_CEffectParameters* mCreated; // as the creation procedure returned it; what the private data carries
  AAX_IEffectParameters* mEffect;
  HostController mController;
  HostAutomation mAutomation;
  // The render record: one pointer per declared field, in field order, and what they point at.
  std::vector<void*> mRecord;
  std::vector<std::vector<unsigned char>> mPrivateData;
  std::vector<float*> mInputs, mOutputs;
  int32_t mFrames = 0;
  int64_t mClock = 0;
  int64_t mStateNumber = 0;
  std::vector<unsigned char> mNode;
  std::vector<AAX_SIPlugRenderInfo*> mInstances; // the one record, as the process procedure takes it
};

} // namespace host

namespace host
{
// An editor object made through the effect's editor creation procedure; null with a message
// when there is none or it made no object. Delete it before the effect it shows.
std::unique_ptr<AAX_IEffectGUI> CreateEditorObject(const RecordingEffect& effect, std::string& error);
// The parameter with this host identifier, or else with exactly this name; null when none.
const HostParameter* FindParameter(const std::vector<HostParameter>& parameters, const std::string& idOrName);
// "\"Input\" (20), range -12 ... 12 dB"
std::string DescribeParameter(const HostParameter& parameter);
// Plain units -> normalised; false when value lies outside the parameter's range.
bool NormalizePlain(const HostParameter& parameter, double value, double& normalized);
} // namespace host
