#pragma once
// The host side of a bundle's description: a collection, effect descriptors, component
// descriptors and property maps that keep what the bundle declares and log every call in order.
// Any call can be made to fail (a chosen result code, or null from a factory) for tests.
#include "AAX_ICollection.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host
{

// The ordered log of calls, shared by every object of one description, and the failures to inject.
class CallLog
{
public:
  // Makes the n-th call (1-based) of the named operation fail with code; factories answer null.
  void FailOn(const std::string& operation, int occurrence, AAX_Result code);
  // Logs "operation(args)" and answers the injected result for this call, or AAX_SUCCESS.
  AAX_Result Record(const std::string& operation, const std::string& args);
  const std::vector<std::string>& Entries() const { return mEntries; }
  void Append(std::string entry) { mEntries.push_back(std::move(entry)); }

private:
  struct Failure
  {
    std::string operation;
    int occurrence;
    AAX_Result code;
  };
  std::vector<std::string> mEntries;
  std::vector<Failure> mFailures;
  std::map<std::string, int> mCounts;
};

enum class FieldKind
{
  AudioIn,
  AudioOut,
  BufferLength,
  Clock,
  MIDINode,
  PrivateData,
  DataInPort,
};

struct Field
{
  AAX_CFieldIndex index = 0;
  FieldKind kind = FieldKind::AudioIn;
  uint32_t type = 0; // MIDI node type, data-in port type or private-data options
  uint32_t size = 0; // bytes of private data or of a data-in port; MIDI node mask
  std::string name;  // MIDI node name
};

class RecordingPropertyMap final : public AAX_IPropertyMap
{
public:
  explicit RecordingPropertyMap(CallLog& log) : mLog(log) {}
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
  // In the order added; a property added twice keeps both entries.
  std::vector<std::pair<uint32_t, uint32_t>> properties;
  // The last value of a property, or fallback when it was never added.
  uint32_t Get(uint32_t property, uint32_t fallback) const;
  bool Has(uint32_t property) const;

private:
  CallLog& mLog;
};

class RecordingComponent final : public AAX_IComponentDescriptor
{
public:
  explicit RecordingComponent(CallLog& log) : mLog(log) {}
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddClock(AAX_CFieldIndex field) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                         uint32_t mask) override;
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t sizeBytes, uint32_t options) override;
  AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t sizeBytes, AAX_EDataInPortType type) override;
  AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties,
                                   AAX_CInstanceInitProc instanceInit, AAX_CBackgroundProc background,
                                   AAX_CProcessID* outProcessID) override;

  std::vector<Field> fields;
  AAX_CProcessProc process = nullptr;
  const RecordingPropertyMap* properties = nullptr; // of the process procedure
  const Field* FindField(FieldKind kind) const;

private:
  AAX_Result AddField(const char* operation, const std::string& args, Field field);
  CallLog& mLog;
};

class RecordingEffect final : public AAX_IEffectDescriptor
{
public:
  explicit RecordingEffect(CallLog& log) : mLog(log) {}
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t categoryBits) override;
  AAX_Result AddProcPtr(void* proc, AAX_EProcPtrID id) override;
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_IPropertyMap* NewPropertyMap() override;

  std::vector<std::string> names;
  uint32_t categories = 0;
  std::map<uint32_t, void*> procs;
  std::vector<const RecordingComponent*> components; // added, in order

private:
  CallLog& mLog;
  std::vector<std::unique_ptr<RecordingComponent>> mMadeComponents;
  std::vector<std::unique_ptr<RecordingPropertyMap>> mMadeMaps;
};

class RecordingCollection final : public AAX_ICollection
{
public:
  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  CallLog log;
  std::vector<std::string> packageNames;
  std::string manufacturer;
  bool hasManufacturer = false;
  uint32_t version = 0;
  bool hasVersion = false;
  // Registered effects, in order.
  std::vector<std::pair<std::string, const RecordingEffect*>> effects;

private:
  std::vector<std::unique_ptr<RecordingEffect>> mMadeEffects;
};

// "0x4D72776B 'Mrwk'" for four printable characters, else the hexadecimal number alone.
std::string FourCharText(uint32_t code);
std::string HexText(uint32_t value);

} // namespace host
