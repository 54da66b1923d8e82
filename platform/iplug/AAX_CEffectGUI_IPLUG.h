#pragma once
// The kit's editor object for the host: the host makes it through the editor creation
// procedure, gives it the effect and the view around the editor, and opens and closes the
// editor through it (AAX_IEffectGUI). Main thread.
#include "AAX_Errors.h"
#include "AAX_IEffectGUI.h"
#include <atomic>
#include <cstdint>

namespace iplug
{
class IPlugAAX;
}

class AAX_CEffectGUI_IPLUG : public AAX_IEffectGUI
{
public:
  // The editor creation procedure; the host deletes the object. Null when allocation fails.
  static AAX_CEffectGUI_IPLUG* Create();
  // Objects of this kind alive in the process.
  static int32_t LiveInstanceCount();

  AAX_CEffectGUI_IPLUG();
  // Closes an open editor, detaches the view container and drops the effect reference.
  ~AAX_CEffectGUI_IPLUG() override;
  AAX_CEffectGUI_IPLUG(const AAX_CEffectGUI_IPLUG&) = delete;
  AAX_CEffectGUI_IPLUG& operator=(const AAX_CEffectGUI_IPLUG&) = delete;

  // The effect this editor shows (holds a reference on it); null detaches. An effect that is not
  // one of the kit's is refused with AAX_ERROR_NULL_OBJECT.
  AAX_Result SetEffect(AAX_CEffectParameters* effect) override;
  // Forwarded to the effect, which offers clicks on bound controls to it.
  AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) override;
  // Opens the editor inside parent (the delegate's OpenWindow). AAX_ERROR_NULL_OBJECT without an
  // effect or when the editor could not be made.
  AAX_Result CreateViewContents(void* parent) override;
  // Closes the editor (the delegate's CloseWindow); nothing when it is not open.
  AAX_Result DeleteViewContents() override;
  bool IsViewOpen() const override;

private:
  iplug::IPlugAAX* mPlug = nullptr;
  AAX_IViewContainer* mViewContainer = nullptr;
  bool mViewOpen = false;
};
