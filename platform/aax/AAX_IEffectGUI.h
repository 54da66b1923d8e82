#pragma once
// The editor operations a host calls on an object made by a bundle's editor creation procedure.
// All virtual and defined nowhere else, so a host reaches them through the object alone. The host
// deletes the object through this interface. Main thread.
#include "AAX_Errors.h"

class AAX_CEffectParameters;
class AAX_IViewContainer;

class AAX_IEffectGUI
{
public:
  virtual ~AAX_IEffectGUI() = default;
  // The effect this editor shows; null detaches.
  virtual AAX_Result SetEffect(AAX_CEffectParameters* effect) = 0;
  // The host's view around the editor.
  virtual AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) = 0;
  // Opens the editor inside parent / closes it.
  virtual AAX_Result CreateViewContents(void* parent) = 0;
  virtual AAX_Result DeleteViewContents() = 0;
  virtual bool IsViewOpen() const = 0;
};
