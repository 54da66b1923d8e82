#pragma once
// The kit's effect-parameters object as the host format sees it: the host's description and
// render entries, which reach the effect's RenderAudio.
#include "AAX_CEffectParameters.h"
#include "AAX_SIPlugRenderInfo.h"

class AAX_IEffectDescriptor;
struct AAX_SIPlugSetupInfo;

class AAX_CIPlugParameters : public AAX_CEffectParameters
{
public:
  AAX_CIPlugParameters();
  ~AAX_CIPlugParameters() override;

  // Describes one component (one channel configuration) to the host. Scan thread.
  static int StaticDescribe(AAX_IEffectDescriptor* descriptor, const AAX_SIPlugSetupInfo& setupInfo);
  // The host's native render procedure: one render record per instance, each reaching the
  // instance's RenderAudio. Render thread.
  static void StaticRenderAudio(AAX_SIPlugRenderInfo* const inInstancesBegin[], const void* inInstancesEnd);

  // One render call of this instance. Render thread; must not allocate, lock or throw.
  virtual void RenderAudio(AAX_SIPlugRenderInfo* renderInfo) = 0;
};
