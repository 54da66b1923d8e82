#pragma once
// The plug-in bundle's exported entry points (C linkage, the only symbols the bundle exports),
// the registration they lead to, and the program's description routine it calls.
//
// A host uses them in this order: ACFStartup(services), ACFRegisterPlugin(collection) to learn the
// effects and their creation procedures, the creation procedures for instances, ACFCanUnloadNow
// before unloading, ACFShutdown last. All on the host's main thread.
#include "AAX_Errors.h"
#include <cstdint>

class AAX_ICollection;
class AAX_IHostServices;

#define AAX_EXPORT extern "C" __attribute__((visibility("default")))

// Version of this SDK layer as ACFGetSDKVersion reports it: major << 16 | minor << 8 | fix.
inline constexpr uint64_t AAX_SDK_VERSION = 0x00010000u;

// Keeps the host's services (null: none) for assertion reports and traces until ACFShutdown.
AAX_EXPORT AAX_Result ACFStartup(const AAX_IHostServices* services);
// Forgets the host's services.
AAX_EXPORT AAX_Result ACFShutdown();
// Describes every effect of the bundle into the host's collection (AAXRegisterPlugin).
AAX_EXPORT AAX_Result ACFRegisterPlugin(AAX_ICollection* collection);
// Not used by this SDK layer: effects are described by ACFRegisterPlugin and created through the
// procedures they register. Both answer AAX_ERROR_UNIMPLEMENTED (and a null procedure).
AAX_EXPORT AAX_Result ACFRegisterComponent(AAX_ICollection* collection, uint32_t index);
AAX_EXPORT AAX_Result ACFGetClassFactory(uint32_t procID, void** outProc);
// AAX_SUCCESS when no effect or editor object made by the bundle is alive, 1 otherwise.
AAX_EXPORT AAX_Result ACFCanUnloadNow();
AAX_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* outVersion);

// Function types of the entry points, for a host's dlsym.
using ACFStartupProc = AAX_Result (*)(const AAX_IHostServices*);
using ACFShutdownProc = AAX_Result (*)();
using ACFRegisterPluginProc = AAX_Result (*)(AAX_ICollection*);
using ACFRegisterComponentProc = AAX_Result (*)(AAX_ICollection*, uint32_t);
using ACFGetClassFactoryProc = AAX_Result (*)(uint32_t, void**);
using ACFCanUnloadNowProc = AAX_Result (*)();
using ACFGetSDKVersionProc = AAX_Result (*)(uint64_t*);

// Calls GetEffectDescriptions; a non-zero result and a failure thrown inside it are treated
// alike: traced to the host and returned (AAX_ERROR_UNKNOWN_EXCEPTION when no code is known).
AAX_Result AAXRegisterPlugin(AAX_ICollection* collection);

// The program's description of its effects (defined by the plug-in).
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);
