// The two kinds of function that outside code registers with the engine.
#pragma once

using ItemAddedCallbackFn = void (*)(int nItem, int nUserData);
using ProgressStepCallbackFn = void (*)(int nCurrent, int nMax, int nUserData);
