#pragma once
// One processing component of an effect: the fields of its render record and its process
// procedure. Implemented by a host; every call runs on the host's description thread.
#include "AAX_Errors.h"
#include <cstdint>

class AAX_IPropertyMap;

using AAX_CFieldIndex = uint32_t;
using AAX_CProcessID = uint32_t;

enum AAX_EMIDINodeType : uint32_t
{
  AAX_MIDINode_Input = 0,
  AAX_MIDINode_Output = 1,
  AAX_MIDINode_Global = 2,
  AAX_MIDINode_Transport = 3,
};

enum AAX_EDataInPortType : uint32_t
{
  AAX_DataInPort_Unbuffered = 0,
  AAX_DataInPort_Buffered = 1,
};

// The render record of one instance: one pointer per field the component declared, in field
// order. The host calls a process procedure with the records of one or more instances,
// [instancesBegin, instancesEnd). Render thread.
struct AAX_SIPlugRenderInfo;
using AAX_CProcessProc = void (*)(AAX_SIPlugRenderInfo* const instancesBegin[], const void* instancesEnd);
// Optional procedures a component may register beside its process procedure.
using AAX_CInstanceInitProc = AAX_Result (*)(const void* instance, int32_t action);
using AAX_CBackgroundProc = AAX_Result (*)();

class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddClock(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 uint32_t mask) = 0;
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t sizeBytes, uint32_t options) = 0;
  virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t sizeBytes, AAX_EDataInPortType type) = 0;
  // Any of the last three may be null. The property map stays owned by the host.
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties,
                                           AAX_CInstanceInitProc instanceInit, AAX_CBackgroundProc background,
                                           AAX_CProcessID* outProcessID) = 0;
};
