/*
 * Plays the host for one plug-in effect, so that it can be driven without a real audio
 * application. Create picks a recorded component by channel count, calls the registered creation
 * procedure and builds the pointer record that the process procedure reads; Initialize must follow
 * before the effect is used. Render then only changes the values behind that record. Requests from
 * the effect are queued by HostAutomation and take effect when Idle passes them to
 * SetNormalizedValue. The free functions create the editor object and find, describe and normalize
 * parameters.
 */
#include "host/HostEffect.h"
#include "AAX_CEffectGUI_IPLUG.h"
#include "AAX_CEffectParameters.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_StemFormats.h"
#include <cmath>
#include <cstdio>
#include <cstring>

namespace host
{

AAX_Result HostController::GetSampleRate(double* outRate) const
{
  if (!outRate) return AAX_ERROR_NULL_OBJECT;
  *outRate = mSampleRate;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetInputStemFormat(AAX_EStemFormat* outFormat) const
{
  if (!outFormat) return AAX_ERROR_NULL_OBJECT;
  *outFormat = mInput;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetOutputStemFormat(AAX_EStemFormat* outFormat) const
{
  if (!outFormat) return AAX_ERROR_NULL_OBJECT;
  *outFormat = mOutput;
  return AAX_SUCCESS;
}

// The latency is stored before the counter rises, so a thread that reads a new count with acquire
// order also sees that latency or a later one. Reporting an unchanged value still counts.
AAX_Result HostController::SetSignalLatency(int32_t samples)
{
  mLatency.store(samples, std::memory_order_release);
  mLatencyReports.fetch_add(1, std::memory_order_acq_rel);
  return AAX_SUCCESS;
}

// The three Post methods only append to the queue and always report success. A null identifier is
// kept as an empty string.
AAX_Result HostAutomation::PostTouchRequest(const char* paramID)
{
  requests.push_back({Request::Touch, paramID ? paramID : "", 0.0});
  return AAX_SUCCESS;
}

AAX_Result HostAutomation::PostSetValueRequest(const char* paramID, double normalizedValue)
{
  requests.push_back({Request::Value, paramID ? paramID : "", normalizedValue});
  return AAX_SUCCESS;
}

AAX_Result HostAutomation::PostReleaseRequest(const char* paramID)
{
  requests.push_back({Request::Release, paramID ? paramID : "", 0.0});
  return AAX_SUCCESS;
}

std::unique_ptr<HostEffect> HostEffect::Create(const RecordingEffect& effect, int channels,
                                               std::string& error)
{
  const RecordingComponent* component = nullptr;
  AAX_EStemFormat in = AAX_eStemFormat_None, out = AAX_eStemFormat_None;
  for (const RecordingComponent* c : effect.components)
  {
    if (!c->properties || !c->process) continue;
    in = c->properties->Get(AAX_Property_InputStemFormat, AAX_eStemFormat_None);
    out = c->properties->Get(AAX_Property_OutputStemFormat, AAX_eStemFormat_None);
    // Both sides must match: for 2 channels, a mono-to-stereo component is passed over. The first
    // match wins, and its formats stay in in and out for the controller.
    if (AAX_ChannelsOfStemFormat(in) == channels && AAX_ChannelsOfStemFormat(out) == channels)
    {
      component = c;
      break;
    }
  }
  if (!component)
  {
    error = "the plug-in has no component for " + std::to_string(channels) + " channel(s)";
    return nullptr;
  }
  const auto proc = effect.procs.find(AAX_ProcPtrID_CreateEffectParameters);
  if (proc == effect.procs.end() || !proc->second)
  {
    error = "the plug-in registered no effect creation procedure";
    return nullptr;
  }
  using CreateProc = AAX_CEffectParameters* (*)();
  // The procedure is stored as an untyped pointer, so this cast relies on the plug-in having
  // registered a function with exactly this signature.
  AAX_CEffectParameters* created = reinterpret_cast<CreateProc>(proc->second)();
  if (!created)
  {
    error = "the plug-in's creation procedure made no effect (construction failed)";
    return nullptr;
  }
  // The same object is passed twice, as its concrete class and as its interface. The two addresses
  // can differ, and private data carries the first while calls go through the second.
  return std::unique_ptr<HostEffect>(new HostEffect(*component, channels, created, created, in, out));
}

HostEffect::HostEffect(const RecordingComponent& component, int channels, AAX_CEffectParameters* created,
                       AAX_IEffectParameters* effect, AAX_EStemFormat in, AAX_EStemFormat out)
    : mComponent(component), mChannels(channels), mCreated(created), mEffect(effect),
      mController(48000.0, in, out), mInputs(static_cast<size_t>(channels), nullptr),
      mOutputs(static_cast<size_t>(channels), nullptr), mNode(256, 0)
{
  // Field indices may have gaps, so the highest one sets the size rather than the number of
  // fields. A highest index of 5 gives 5 + 1 + 32 = 38 slots.
  AAX_CFieldIndex last = 0;
  for (const Field& f : component.fields) last = std::max(last, f.index);
  // Slots the component did not declare stay null; the padding keeps a reader of a record longer
  // than the declared fields inside the allocation.
  mRecord.assign(static_cast<size_t>(last) + 1 + 32, nullptr);
  mPrivateData.reserve(component.fields.size());
  for (const Field& f : component.fields)
  {
    // A reference to the slot, so the assignments below write into the record. If two fields share
    // an index, the later one replaces the earlier.
    void*& slot = mRecord[f.index];
    switch (f.kind)
    {
    case FieldKind::AudioIn:
      // The slot holds the address of the channel pointer array, not of audio. Render refills the
      // array in place, so the arrays must not be resized after construction.
      slot = mInputs.data();
      break;
    case FieldKind::AudioOut:
      slot = mOutputs.data();
      break;
    case FieldKind::BufferLength:
      slot = &mFrames;
      break;
    case FieldKind::Clock:
      slot = &mClock;
      break;
    case FieldKind::MIDINode:
      slot = mNode.data();
      break;
    case FieldKind::DataInPort:
      // Every data-in port reads the same counter, which rises with each accepted parameter
      // change.
      slot = &mStateNumber;
      break;
    case FieldKind::PrivateData:
    {
      // Private data large enough for a pointer carries the effect this host created.
      mPrivateData.emplace_back(std::max<size_t>(f.size, sizeof(void*)), 0);
      std::vector<unsigned char>& block = mPrivateData.back();
      // A declared size below that of a pointer gets a zeroed block without the effect's address.
      // With 8-byte pointers, a size of 4 is such a case.
      if (f.size >= sizeof(void*)) std::memcpy(block.data(), &mCreated, sizeof(void*));
      slot = block.data();
      break;
    }
    }
  }
  // There is a single instance, whose render info is the slot array itself. The record must keep
  // its address from here on.
  mInstances.push_back(reinterpret_cast<AAX_SIPlugRenderInfo*>(mRecord.data()));
}

HostEffect::~HostEffect()
{
  if (mEffect) mEffect->Release();
}

AAX_Result HostEffect::Initialize(double sampleRate)
{
  // The rate is set first because the effect may ask the controller for it during Initialize.
  mController.SetSampleRate(sampleRate);
  return mEffect->Initialize(&mController, &mAutomation);
}

std::vector<HostParameter> HostEffect::Parameters() const
{
  std::vector<HostParameter> parameters;
  int32_t count = 0;
  if (mEffect->GetNumberOfParameters(&count) != AAX_SUCCESS) return parameters;
  // Entries without a description are skipped, so a position in the result need not equal the
  // plug-in's index. Use the identifier to address a parameter.
  for (int32_t i = 0; i < count; ++i)
    if (const AAX_ParameterDescription* d = mEffect->GetParameterDescription(i))
      parameters.push_back(HostParameter{d->identifier, d->name, d->minValue, d->maxValue, d->defaultValue,
                                         d->label, d->continuous});
  return parameters;
}

AAX_Result HostEffect::SetNormalizedValue(const std::string& id, double normalized)
{
  const AAX_Result result = mEffect->SetParameterNormalizedValue(id.c_str(), normalized);
  // A refused value leaves the number alone, so data-in ports show a change only when there was
  // one.
  if (result == AAX_SUCCESS) ++mStateNumber;
  return result;
}

AAX_Result HostEffect::SetPlainValue(const HostParameter& parameter, double value)
{
  double normalized = 0.0;
  // An out-of-range value is answered here with an error, and the effect is not called.
  if (!NormalizePlain(parameter, value, normalized)) return AAX_ERROR_INVALID_PARAMETER_ID;
  return SetNormalizedValue(parameter.id, normalized);
}

double HostEffect::NormalizedValue(const std::string& id) const
{
  double value = 0.0;
  mEffect->GetParameterNormalizedValue(id.c_str(), &value);
  return value;
}

int64_t HostEffect::Changes() const
{
  int32_t changes = 0;
  mEffect->GetNumberOfChanges(&changes);
  return changes;
}

AAX_Result HostEffect::GetChunk(std::vector<unsigned char>& data) const
{
  uint32_t id = 0, size = 0;
  // The effect first names its chunk, then gives the size for which the buffer is allocated, and
  // only then fills it.
  AAX_Result result = mEffect->GetChunkIDFromIndex(0, &id);
  if (result == AAX_SUCCESS) result = mEffect->GetChunkSize(id, &size);
  if (result != AAX_SUCCESS) return result;
  data.assign(size, 0);
  AAX_SPlugInChunk chunk;
  chunk.mChunkID = id;
  chunk.mCapacity = size;
  chunk.mData = data.data();
  result = mEffect->GetChunk(id, &chunk);
  // The reported size may shorten the data but not extend it: with 100 bytes allocated, 80 gives
  // 80 and 120 gives 100.
  if (result == AAX_SUCCESS) data.resize(std::min(chunk.mSize, size));
  return result;
}

AAX_Result HostEffect::SetChunk(const std::vector<unsigned char>& data)
{
  uint32_t id = 0;
  const AAX_Result result = mEffect->GetChunkIDFromIndex(0, &id);
  if (result != AAX_SUCCESS) return result;
  // The chunk structure takes a writable pointer, so the effect works on a copy and the caller's
  // data stays unchanged.
  std::vector<unsigned char> copy(data);
  AAX_SPlugInChunk chunk;
  chunk.mChunkID = id;
  chunk.mSize = static_cast<uint32_t>(copy.size());
  chunk.mCapacity = chunk.mSize;
  chunk.mData = copy.data();
  return mEffect->SetChunk(id, &chunk);
}

void HostEffect::Render(const float* const* inputs, float* const* outputs, int32_t frames)
{
  for (int c = 0; c < mChannels; ++c)
  {
    // The record's input field is not const; the effect only reads through it.
    mInputs[static_cast<size_t>(c)] = const_cast<float*>(inputs[c]);
    mOutputs[static_cast<size_t>(c)] = outputs[c];
  }
  mFrames = frames;
  // The procedure takes a begin and end pointer, here around one instance. The channel pointers
  // and frame count must be set before this call.
  mComponent.process(mInstances.data(), mInstances.data() + mInstances.size());
  // Advancing afterwards lets the procedure see the position of the block's first sample. Two
  // blocks of 512 frames move the clock by 1024.
  mClock += frames;
}

void HostEffect::Idle()
{
  // The size is read again on each pass, so requests posted while another is applied are handled
  // too. The applied index persists between calls, so none is applied twice. Touch and release
  // requests are stepped over but stay in the list.
  for (; mAutomation.applied < mAutomation.requests.size(); ++mAutomation.applied)
  {
    const HostAutomation::Request& r = mAutomation.requests[mAutomation.applied];
    if (r.kind == HostAutomation::Request::Value) SetNormalizedValue(r.id, r.value);
  }
}

std::unique_ptr<AAX_IEffectGUI> CreateEditorObject(const RecordingEffect& effect, std::string& error)
{
  const auto proc = effect.procs.find(AAX_ProcPtrID_CreateEffectGUI);
  if (proc == effect.procs.end() || !proc->second)
  {
    error = "the plug-in registered no editor creation procedure";
    return nullptr;
  }
  using CreateProc = AAX_CEffectGUI_IPLUG* (*)();
  AAX_IEffectGUI* gui = reinterpret_cast<CreateProc>(proc->second)();
  if (!gui) error = "the plug-in's editor creation procedure made no object";
  return std::unique_ptr<AAX_IEffectGUI>(gui);
}

const HostParameter* FindParameter(const std::vector<HostParameter>& parameters, const std::string& idOrName)
{
  // All identifiers are tried before any name, so a name equal to another parameter's identifier
  // cannot hide it. The returned pointer is valid only while the vector is unchanged.
  for (const HostParameter& p : parameters)
    if (p.id == idOrName) return &p;
  for (const HostParameter& p : parameters)
    if (p.name == idOrName) return &p;
  return nullptr;
}

std::string DescribeParameter(const HostParameter& p)
{
  char text[160];
  // Longer text is cut to 159 characters plus the terminator.
  std::snprintf(text, sizeof(text), "\"%s\" (%s), range %g ... %g%s%s", p.name.c_str(), p.id.c_str(),
                p.minimum, p.maximum, p.label.empty() ? "" : " ", p.label.c_str());
  return text;
}

bool NormalizePlain(const HostParameter& p, double value, double& normalized)
{
  // Both limits are allowed, while NaN and infinities are refused. On false, normalized is not
  // written.
  if (!std::isfinite(value) || value < p.minimum || value > p.maximum) return false;
  // With a range of -60 to 12, the value 0 gives 60 / 72, about 0.833. A range of zero width gives
  // 0 instead of dividing by zero.
  normalized = p.maximum > p.minimum ? (value - p.minimum) / (p.maximum - p.minimum) : 0.0;
  return true;
}

} // namespace host
