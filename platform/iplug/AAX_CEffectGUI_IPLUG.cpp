/*
 * Links the host's editor calls to one effect: it holds a reference on the effect, hands it the
 * host's view container and asks it to open or close its window. Container and effect may arrive
 * in either order, but CreateViewContents needs the effect. An atomic count tracks the living
 * objects.
 */
#include "AAX_CEffectGUI_IPLUG.h"
#include "IPlugAAX.h"
#include <new>

namespace
{
std::atomic<int32_t> gLiveGUIs{0};
}

AAX_CEffectGUI_IPLUG* AAX_CEffectGUI_IPLUG::Create()
{
  return new (std::nothrow) AAX_CEffectGUI_IPLUG();
}

int32_t AAX_CEffectGUI_IPLUG::LiveInstanceCount()
{
  return gLiveGUIs.load(std::memory_order_acquire);
}

AAX_CEffectGUI_IPLUG::AAX_CEffectGUI_IPLUG()
{
  gLiveGUIs.fetch_add(1, std::memory_order_acq_rel);
}

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG()
{
  SetEffect(nullptr);
  gLiveGUIs.fetch_sub(1, std::memory_order_acq_rel);
}

AAX_Result AAX_CEffectGUI_IPLUG::SetEffect(AAX_CEffectParameters* effect)
{
  iplug::IPlugAAX* plug = effect ? dynamic_cast<iplug::IPlugAAX*>(effect) : nullptr;
  if (effect && !plug) return AAX_ERROR_NULL_OBJECT;
  // Setting the same effect again keeps its open editor and its single reference.
  if (plug == mPlug) return AAX_SUCCESS;
  if (mPlug)
  {
    // Closing and detaching still call the effect, so they come before Release, which may end its
    // life.
    DeleteViewContents();
    mPlug->SetViewContainer(nullptr);
    mPlug->Release();
  }
  mPlug = plug;
  if (mPlug)
  {
    mPlug->AddRef();
    mPlug->SetViewContainer(mViewContainer);
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::SetViewContainer(AAX_IViewContainer* viewContainer)
{
  mViewContainer = viewContainer;
  if (mPlug) mPlug->SetViewContainer(viewContainer);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContents(void* parent)
{
  if (!mPlug) return AAX_ERROR_NULL_OBJECT;
  if (mViewOpen) return AAX_SUCCESS;
  if (!mPlug->OpenWindow(parent)) return AAX_ERROR_NULL_OBJECT;
  mViewOpen = true;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::DeleteViewContents()
{
  if (!mPlug || !mViewOpen) return AAX_SUCCESS;
  mPlug->CloseWindow();
  mViewOpen = false;
  return AAX_SUCCESS;
}

bool AAX_CEffectGUI_IPLUG::IsViewOpen() const
{
  return mViewOpen;
}
