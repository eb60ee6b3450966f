using System;
using System.Runtime.InteropServices;

namespace NavmarkIEHelper
{
    // The native library's status codes (NavmarkStatus), and the .NET exception that each
    // failure becomes where the operation has no more fitting one of its own.
    internal static class NativeStatus
    {
        internal const int Ok = 0;
        internal const int InvalidArgument = 1;
        internal const int NestedCall = 2;
        internal const int OutOfMemory = 3;
        internal const int CallbackFailed = 4;
        internal const int NotFound = 5;
        internal const int BufferTooSmall = 6;
        internal const int NoUserDataLeft = 7;
        internal const int Internal = 8;

        internal static void ThrowOnFailure(int nStatus)
        {
            switch (nStatus)
            {
                case Ok:
                    return;
                case InvalidArgument:
                    throw new ArgumentException(Text(nStatus));
                case OutOfMemory:
                    throw new OutOfMemoryException("The native library ran out of memory.");
                case NoUserDataLeft:
                    throw new InvalidOperationException("NavmarkManagedCpp: the process has " +
                        "handed out every user-data value, so no further facade can be made " +
                        "(status " + nStatus + ").");
                default:
                    throw new InvalidOperationException(Text(nStatus));
            }
        }

        // The library's own words for the status.
        internal static string Text(int nStatus)
        {
            string strText = Marshal.PtrToStringAnsi(NativeMethods.NavmarkStatus_Text(nStatus));
            return "NavmarkManagedCpp: " + strText + " (status " + nStatus + ")";
        }
    }
}
