using System;
using System.Runtime.InteropServices;

namespace NavmarkIEHelper
{
    // The native library's C interface (facade/navmark_facade.h), by platform invoke. Its
    // functions and callbacks are __stdcall on 32-bit Windows, declared so here, so that the same
    // assembly binds to the DLL; other platforms have one C calling convention, which the runtime
    // uses whatever is declared. The names of the structures, their fields and the callback types
    // are those of the header. Every function returns a status; none lets an error through.
    internal static class NativeMethods
    {
        private const string Library = "NavmarkManagedCpp";

        // What a callback returns: 0 to go on; anything else ends the scan or raise, which then
        // returns NavmarkStatus.CallbackFailed.
        internal const int CallbackDone = 0;
        internal const int CallbackFailed = 1;

        [StructLayout(LayoutKind.Sequential)]
        internal struct NavmarkAddItemEventArgs
        {
            public int ItemIndex;
        }

        [StructLayout(LayoutKind.Sequential)]
        internal struct NavmarkProgressStepEventArgs
        {
            public int Value;
            public int ValueMax;
        }

        [StructLayout(LayoutKind.Sequential)]
        internal struct NavmarkLinkInfo
        {
            public int LinkKind;
            public int DocIndex;
            public int MainIndex;
            public int SubIndex;
        }

        [UnmanagedFunctionPointer(CallingConvention.StdCall)]
        internal delegate int NavmarkAddItemCallback(IntPtr pContext, IntPtr pSender,
            ref NavmarkAddItemEventArgs args);

        [UnmanagedFunctionPointer(CallingConvention.StdCall)]
        internal delegate int NavmarkProgressStepCallback(IntPtr pContext, IntPtr pSender,
            ref NavmarkProgressStepEventArgs args);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_Create(out FacadeHandle phFacade);

        // Called by FacadeHandle alone, when the handle is released.
        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_Destroy(IntPtr pFacade);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_Dispose(FacadeHandle hFacade);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_SetAddItemCallback(FacadeHandle hFacade,
            NavmarkAddItemCallback pfnCallback, IntPtr pContext);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_SetProgressStepCallback(FacadeHandle hFacade,
            NavmarkProgressStepCallback pfnCallback, IntPtr pContext);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_ScanIEDocument(FacadeHandle hFacade,
            IntPtr pWebBrowser, IntPtr pDocument, int nMaxItems);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_GetLinkInfo(FacadeHandle hFacade, int nItem,
            out NavmarkLinkInfo info);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_GetLinkInfoEx(FacadeHandle hFacade, int nItem,
            out NavmarkLinkInfo info);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true,
            CharSet = CharSet.Unicode)]
        internal static extern int NavmarkFacade_GetLinkString(FacadeHandle hFacade, int nIndex,
            [Out] char[] buffer, int nCapacity, out int nLength);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_GetUserData(FacadeHandle hFacade,
            out int nAddItemUserData, out int nProgressStepUserData);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_RaiseItemAdded(int nItem, int nUserData);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern int NavmarkFacade_RaiseProgressStep(int nCurrent, int nMax,
            int nUserData);

        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        internal static extern IntPtr NavmarkStatus_Text(int nStatus);
    }
}
