/*
 * Plays the host's side of an AAX plug-in description and keeps what it is told for later look-up.
 * The collection hands out effect descriptors, and these hand out components and property maps.
 * The objects made this way share the collection's CallLog, which writes down each call and can be
 * told to fail a chosen one; a call's data is kept only after the log returns success. The maker
 * owns each object, while the Add methods keep plain pointers, so a recorded pointer is valid only
 * as long as its maker lives.
 */
#include "host/DescriptionRecorder.h"
#include <cstdio>

namespace host
{

namespace
{
// The quotes tell a null pointer, logged as null, from the text "null".
std::string Text(const char* s)
{
  return s ? std::string("\"") + s + "\"" : std::string("null");
}
std::string Num(long long v)
{
  return std::to_string(v);
}
} // namespace

// Pads to eight digits: 255 gives 0x000000FF.
std::string HexText(uint32_t value)
{
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

// Reads the high byte first: 0x41424344 gives "0x41424344 'ABCD'". One byte outside 0x20 to 0x7E
// leaves the hex form alone, so no unprintable character gets into the text.
std::string FourCharText(uint32_t code)
{
  std::string text = HexText(code);
  char chars[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                   static_cast<char>(code), 0};
  for (int i = 0; i < 4; ++i)
    if (chars[i] < 0x20 || chars[i] > 0x7E) return text;
  return text + " '" + chars + "'";
}

// Occurrences count from 1 and include calls logged before this one, so a rule for an occurrence
// already past does not fire.
void CallLog::FailOn(const std::string& operation, int occurrence, AAX_Result code)
{
  mFailures.push_back({operation, occurrence, code});
}

// Counts run per operation name across all objects that share the log: a rule for "AddName", 2
// lets the first call through and fails the second, whichever effect receives it. Failed calls are
// counted and logged too. If two rules match, the one added first decides.
AAX_Result CallLog::Record(const std::string& operation, const std::string& args)
{
  const int n = ++mCounts[operation];
  mEntries.push_back(operation + "(" + args + ")");
  for (const Failure& f : mFailures)
    if (f.operation == operation && f.occurrence == n) return f.code;
  return AAX_SUCCESS;
}

AAX_Result RecordingPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
  const AAX_Result result = mLog.Record("AddProperty", Num(property) + ", " + HexText(value));
  if (result == AAX_SUCCESS) properties.emplace_back(property, value);
  return result;
}

// Searches from the back, so the latest value wins: 5 and then 7 for one property gives 7. Has
// tells a stored value that equals the fallback from a missing one.
uint32_t RecordingPropertyMap::Get(uint32_t property, uint32_t fallback) const
{
  for (auto it = properties.rbegin(); it != properties.rend(); ++it)
    if (it->first == property) return it->second;
  return fallback;
}

bool RecordingPropertyMap::Has(uint32_t property) const
{
  for (const auto& p : properties)
    if (p.first == property) return true;
  return false;
}

// Logs first and keeps the field only on success, so fields holds the accepted ones in call order.
AAX_Result RecordingComponent::AddField(const char* operation, const std::string& args, Field field)
{
  const AAX_Result result = mLog.Record(operation, args);
  if (result == AAX_SUCCESS) fields.push_back(std::move(field));
  return result;
}

AAX_Result RecordingComponent::AddAudioIn(AAX_CFieldIndex field)
{
  return AddField("AddAudioIn", Num(field), {field, FieldKind::AudioIn, 0, 0, {}});
}

AAX_Result RecordingComponent::AddAudioOut(AAX_CFieldIndex field)
{
  return AddField("AddAudioOut", Num(field), {field, FieldKind::AudioOut, 0, 0, {}});
}

AAX_Result RecordingComponent::AddAudioBufferLength(AAX_CFieldIndex field)
{
  return AddField("AddAudioBufferLength", Num(field), {field, FieldKind::BufferLength, 0, 0, {}});
}

AAX_Result RecordingComponent::AddClock(AAX_CFieldIndex field)
{
  return AddField("AddClock", Num(field), {field, FieldKind::Clock, 0, 0, {}});
}

AAX_Result RecordingComponent::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                           uint32_t mask)
{
  // The two numbers after the kind depend on it: type and mask here, options and size for private
  // data, type and size for a data port, 0 where a kind has none.
  return AddField("AddMIDINode", Num(field) + ", " + Num(type) + ", " + Text(name) + ", " + HexText(mask),
                  {field, FieldKind::MIDINode, type, mask, name ? name : ""});
}

AAX_Result RecordingComponent::AddPrivateData(AAX_CFieldIndex field, int32_t sizeBytes, uint32_t options)
{
  // A negative size must be caught before the cast below, where -1 would become 4294967295. The
  // call is still logged, and a failure code set with FailOn takes precedence over the refusal.
  if (sizeBytes < 0)
  {
    const AAX_Result result =
        mLog.Record("AddPrivateData", Num(field) + ", " + Num(sizeBytes) + ", " + Num(options));
    return result != AAX_SUCCESS ? result : AAX_ERROR_NULL_OBJECT;
  }
  return AddField("AddPrivateData", Num(field) + ", " + Num(sizeBytes) + ", " + Num(options),
                  {field, FieldKind::PrivateData, options, static_cast<uint32_t>(sizeBytes), {}});
}

AAX_Result RecordingComponent::AddDataInPort(AAX_CFieldIndex field, uint32_t sizeBytes,
                                             AAX_EDataInPortType type)
{
  return AddField("AddDataInPort", Num(field) + ", " + Num(sizeBytes) + ", " + Num(type),
                  {field, FieldKind::DataInPort, type, sizeBytes, {}});
}

AAX_Result RecordingComponent::AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* map,
                                                     AAX_CInstanceInitProc instanceInit,
                                                     AAX_CBackgroundProc background,
                                                     AAX_CProcessID* outProcessID)
{
  // Pointers are logged only as present or null, since addresses can change from run to run.
  const AAX_Result result =
      mLog.Record("AddProcessProc_Native",
                  std::string(proc ? "proc" : "null") + ", " + (map ? "map" : "null") + ", " +
                      (instanceInit ? "init" : "null") + ", " + (background ? "background" : "null") + ", " +
                      (outProcessID ? "id" : "null"));
  if (result != AAX_SUCCESS) return result;
  process = proc;
  // The cast gives null for a null map or one of another class, so properties can be null after a
  // successful call. A later successful call replaces both process and properties.
  properties = dynamic_cast<const RecordingPropertyMap*>(map);
  if (outProcessID) *outProcessID = 0;
  return AAX_SUCCESS;
}

// Returns the earliest field of the kind, or null; later ones of the same kind are passed over.
const Field* RecordingComponent::FindField(FieldKind kind) const
{
  for (const Field& f : fields)
    if (f.kind == kind) return &f;
  return nullptr;
}

AAX_Result RecordingEffect::AddName(const char* name)
{
  const AAX_Result result = mLog.Record("AddName", Text(name));
  // A null name is kept as an empty string; only the log still shows that it was null.
  if (result == AAX_SUCCESS) names.push_back(name ? name : "");
  return result;
}

AAX_Result RecordingEffect::AddCategory(uint32_t categoryBits)
{
  const AAX_Result result = mLog.Record("AddCategory", Num(categoryBits));
  // Categories gather as bits: adding 1 and then 4 leaves 5.
  if (result == AAX_SUCCESS) categories |= categoryBits;
  return result;
}

AAX_Result RecordingEffect::AddProcPtr(void* proc, AAX_EProcPtrID id)
{
  const AAX_Result result = mLog.Record("AddProcPtr", std::string(proc ? "proc" : "null") + ", " + Num(id));
  // A second pointer under the same id replaces the first.
  if (result == AAX_SUCCESS) procs[id] = proc;
  return result;
}

// Reports a failure as a null pointer, since the return type has no room for the code.
AAX_IComponentDescriptor* RecordingEffect::NewComponentDescriptor()
{
  if (mLog.Record("NewComponentDescriptor", "") != AAX_SUCCESS) return nullptr;
  mMadeComponents.push_back(std::make_unique<RecordingComponent>(mLog));
  return mMadeComponents.back().get();
}

AAX_Result RecordingEffect::AddComponent(AAX_IComponentDescriptor* component)
{
  const AAX_Result result = mLog.Record("AddComponent", component ? "component" : "null");
  if (result != AAX_SUCCESS) return result;
  const auto* recorded = dynamic_cast<const RecordingComponent*>(component);
  // Null and components of another class end here, after the call has been logged.
  if (!recorded) return AAX_ERROR_NULL_OBJECT;
  components.push_back(recorded);
  return AAX_SUCCESS;
}

AAX_IPropertyMap* RecordingEffect::NewPropertyMap()
{
  if (mLog.Record("NewPropertyMap", "") != AAX_SUCCESS) return nullptr;
  mMadeMaps.push_back(std::make_unique<RecordingPropertyMap>(mLog));
  return mMadeMaps.back().get();
}

AAX_IEffectDescriptor* RecordingCollection::NewDescriptor()
{
  if (log.Record("NewDescriptor", "") != AAX_SUCCESS) return nullptr;
  mMadeEffects.push_back(std::make_unique<RecordingEffect>(log));
  return mMadeEffects.back().get();
}

AAX_Result RecordingCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  const AAX_Result result =
      log.Record("AddEffect", Text(effectID) + ", " + (descriptor ? "descriptor" : "null"));
  if (result != AAX_SUCCESS) return result;
  const auto* recorded = dynamic_cast<const RecordingEffect*>(descriptor);
  // Both the descriptor and the id are required, because a std::string cannot be built from a null
  // id.
  if (!recorded || !effectID) return AAX_ERROR_NULL_OBJECT;
  effects.emplace_back(effectID, recorded);
  return AAX_SUCCESS;
}

AAX_Result RecordingCollection::AddPackageName(const char* name)
{
  const AAX_Result result = log.Record("AddPackageName", Text(name));
  if (result == AAX_SUCCESS) packageNames.push_back(name ? name : "");
  return result;
}

AAX_Result RecordingCollection::SetManufacturerName(const char* name)
{
  const AAX_Result result = log.Record("SetManufacturerName", Text(name));
  if (result == AAX_SUCCESS)
  {
    manufacturer = name ? name : "";
    // Tells a name that was never set from one set to null or to empty text.
    hasManufacturer = true;
  }
  return result;
}

AAX_Result RecordingCollection::SetPackageVersion(uint32_t packageVersion)
{
  const AAX_Result result = log.Record("SetPackageVersion", Num(packageVersion));
  if (result == AAX_SUCCESS)
  {
    version = packageVersion;
    // Likewise tells a version set to 0 from one never set.
    hasVersion = true;
  }
  return result;
}

} // namespace host
