using System;
using System.Runtime.ExceptionServices;
using System.Runtime.InteropServices;
using System.Threading;

namespace NavmarkIEHelper
{
    /// <summary>
    /// Scans the page that a browser window shows and hands out its items.
    /// </summary>
    /// <remarks>
    /// Each facade owns one native engine until it is disposed or finalized. A scan runs
    /// synchronously on the calling thread and raises the facade's two events on it while it
    /// runs. One facade is used by one thread at a time; only its event accessors may be called
    /// from other threads, and they wait for a running raise. A scan or disposal that another
    /// thread starts while a scan runs is refused.
    /// </remarks>
    public partial class NavmarkManagedCpp : IDisposable
    {
        // The callbacks that native code holds for every facade: static, so that they live as
        // long as the assembly does.
        private static readonly NativeMethods.NavmarkAddItemCallback s_pfnAddItem = AddItemFromNative;
        private static readonly NativeMethods.NavmarkProgressStepCallback s_pfnProgressStep =
            ProgressStepFromNative;

        // The first error that a handler threw during the native call running on this thread;
        // the call that started it takes it once the native call has returned.
        [ThreadStatic]
        private static ExceptionDispatchInfo t_handlerError;

        // A thread abort that a handler met during the native call running on this thread:
        // reset in the callback, so that it does not unwind the native frames, and raised again
        // once the native call has returned. Its state object is raised with it.
        [ThreadStatic]
        private static bool t_bAbortPending;
        [ThreadStatic]
        private static object t_abortState;

        // A scan or disposal of this facade that is running, and the thread that runs it; null
        // when none. Another such call meanwhile is refused with what it met.
        private sealed class RunningCall
        {
            internal readonly int nThread;
            internal readonly string strWhat;

            internal RunningCall(string strWhat)
            {
                nThread = Thread.CurrentThread.ManagedThreadId;
                this.strWhat = strWhat;
            }
        }

        private RunningCall m_runningCall;

        private readonly FacadeHandle m_hFacade;
        private readonly int m_nAddItemUserData;
        private readonly int m_nProgressStepUserData;

        /// <summary>
        /// A facade with its own engine and two fresh user-data values. When the native library
        /// can allocate the facade but not its engine, the facade is made without one: it scans
        /// nothing and finds nothing.
        /// </summary>
        /// <exception cref="OutOfMemoryException">The native facade cannot be allocated.</exception>
        /// <exception cref="InvalidOperationException">
        /// The process has handed out every user-data value.
        /// </exception>
        /// <exception cref="DllNotFoundException">
        /// The native library for the process cannot be loaded; the message names the file.
        /// </exception>
        public NavmarkManagedCpp()
        {
            NativeLibraryLoader.EnsureLoaded();
            FacadeHandle hFacade;
            NativeStatus.ThrowOnFailure(NativeMethods.NavmarkFacade_Create(out hFacade));
            m_hFacade = hFacade;
            IntPtr pContext = m_hFacade.SetContext(this);
            NativeStatus.ThrowOnFailure(
                NativeMethods.NavmarkFacade_SetAddItemCallback(m_hFacade, s_pfnAddItem, pContext));
            NativeStatus.ThrowOnFailure(NativeMethods.NavmarkFacade_SetProgressStepCallback(
                m_hFacade, s_pfnProgressStep, pContext));
            NativeStatus.ThrowOnFailure(NativeMethods.NavmarkFacade_GetUserData(m_hFacade,
                out m_nAddItemUserData, out m_nProgressStepUserData));
        }

        /// <summary>Destroys the engine of a facade that was not disposed.</summary>
        ~NavmarkManagedCpp()
        {
            Dispose(false);
        }

        /// <summary>
        /// The user-data value under which the engine reports this facade's added items, for
        /// <see cref="ItemAddedCallbackMethod"/>. The k-th facade of the process has 2k.
        /// </summary>
        public int AddItemUserData
        {
            get { return m_nAddItemUserData; }
        }

        /// <summary>
        /// The user-data value of this facade's progress steps, for
        /// <see cref="ProgressCallbackMethod"/>: <see cref="AddItemUserData"/> + 1.
        /// </summary>
        public int ProgressStepUserData
        {
            get { return m_nProgressStepUserData; }
        }

        /// <summary>
        /// Destroys the engine; a second call does nothing. The facade keeps its user-data values
        /// and its subscribers until it is collected.
        /// </summary>
        /// <exception cref="InvalidOperationException">
        /// Called while a scan of this facade runs: from one of its events, or on another thread.
        /// </exception>
        public void Dispose()
        {
            Dispose(true);
            GC.SuppressFinalize(this);
        }

        /// <summary>
        /// The teardown that Dispose and the finalizer share: the engine is destroyed once,
        /// whichever runs first and however often. From the finalizer nothing is thrown.
        /// </summary>
        protected virtual void Dispose(bool bDisposing)
        {
            if (m_hFacade == null || m_hFacade.IsClosed)
            {
                return;
            }
            if (!bDisposing)
            {
                // Only a facade that no thread reaches any more is finalized: nothing runs on it.
                NativeMethods.NavmarkFacade_Dispose(m_hFacade);
                return;
            }
            RunningCall call = null;
            int nStatus;
            try
            {
                try
                {
                }
                finally
                {
                    call = BeginCall("dispose of it", "disposal");
                }
                nStatus = NativeMethods.NavmarkFacade_Dispose(m_hFacade);
            }
            finally
            {
                EndCall(call);
            }
            if (nStatus == NativeStatus.NestedCall)
            {
                throw OwnScanRefusal("dispose of it");
            }
            NativeStatus.ThrowOnFailure(nStatus);
        }

        // Marks a scan or disposal as running on this thread, or refuses the call when one is
        // running already, saying which and where. strCall is what the refused call would do.
        // Called in a finally block, where a thread abort waits, so that the call that is marked
        // is always the one that EndCall clears.
        private RunningCall BeginCall(string strCall, string strWhat)
        {
            var call = new RunningCall(strWhat);
            RunningCall running = Interlocked.CompareExchange(ref m_runningCall, call, null);
            if (running == null)
            {
                return call;
            }
            if (running.nThread == call.nThread)
            {
                throw OwnScanRefusal(strCall);
            }
            throw new InvalidOperationException("NavmarkManagedCpp: cannot " + strCall +
                " while its " + running.strWhat + " runs on another thread (managed thread " +
                running.nThread + "); a facade is used by one thread at a time.");
        }

        private void EndCall(RunningCall call)
        {
            if (call != null)
            {
                Volatile.Write(ref m_runningCall, null);
            }
        }

        private static InvalidOperationException OwnScanRefusal(string strCall)
        {
            return new InvalidOperationException("NavmarkManagedCpp: cannot " + strCall +
                " from an event of its own running scan; call it once ScanIEDocument has returned.");
        }

        /// <summary>
        /// Scans the document that the browser window shows and its frames, raising the events
        /// while it runs.
        /// </summary>
        /// <param name="pWebBrowser">
        /// The window's browser object as an IUnknown pointer, or IntPtr.Zero: the scan then
        /// shows no status text. The caller keeps its reference; the scan holds its own.
        /// </param>
        /// <param name="pDocument">The document that the window shows, as an IUnknown pointer.</param>
        /// <param name="nMaxItems">The item total that the progress percentage is based on.</param>
        /// <returns>0. A facade without engine returns at once, whatever the arguments.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="pDocument"/> is IntPtr.Zero.</exception>
        /// <exception cref="InvalidOperationException">
        /// Called while a scan or the disposal of this facade runs: from one of its events, or on
        /// another thread.
        /// </exception>
        /// <remarks>
        /// An exception that a handler throws ends the scan: the handlers after it are not
        /// called, and once the library has released everything the same exception object is
        /// rethrown here, with the handler's stack trace. A handler's thread abort ends the scan
        /// in the same way and the thread is aborted again here, with the abort's state object.
        /// </remarks>
        public int ScanIEDocument(IntPtr pWebBrowser, IntPtr pDocument, int nMaxItems)
        {
            RunningCall call = null;
            int nStatus;
            try
            {
                try
                {
                }
                finally
                {
                    call = BeginCall("start a scan", "scan");
                }
                nStatus = NativeMethods.NavmarkFacade_ScanIEDocument(m_hFacade, pWebBrowser,
                    pDocument, nMaxItems);
                // Until here the facade must not be finalized: its finalizer would destroy the
                // engine under the running scan.
                GC.KeepAlive(this);
            }
            finally
            {
                EndCall(call);
            }
            ThrowHandlerErrorOrStatus(nStatus, "pDocument", "start a scan");
            return 0;
        }

        /// <summary>
        /// Scans the document that the browser window shows, as the form with pointers does, for
        /// a client that holds the browser's objects as objects (runtime-callable wrappers): the
        /// scan takes each object's IUnknown for its length and releases it, whatever happens.
        /// </summary>
        /// <param name="pWebBrowser">
        /// The window's browser object, or null: the scan then shows no status text.
        /// </param>
        /// <param name="pDocument">The document that the window shows.</param>
        /// <param name="nMaxItems">The item total that the progress percentage is based on.</param>
        /// <returns>0. A facade without engine returns at once, whatever the arguments.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="pDocument"/> is null.</exception>
        /// <exception cref="ArgumentException">
        /// An argument is an IntPtr boxed as an object: pass pointers to the form that takes them.
        /// </exception>
        /// <exception cref="InvalidOperationException">
        /// Called while a scan or the disposal of this facade runs: from one of its events, or on
        /// another thread.
        /// </exception>
        /// <remarks>Errors and thread aborts in handlers end the scan as in the form with pointers.</remarks>
        public int ScanIEDocument(object pWebBrowser, object pDocument, int nMaxItems)
        {
            RefuseBoxedPointer(pWebBrowser, "pWebBrowser");
            RefuseBoxedPointer(pDocument, "pDocument");
            IntPtr pBrowserUnknown = IntPtr.Zero;
            IntPtr pDocumentUnknown = IntPtr.Zero;
            try
            {
                // Taken in finally blocks, where a thread abort waits, so that every reference
                // taken is stored and released below.
                try
                {
                }
                finally
                {
                    pBrowserUnknown = UnknownOf(pWebBrowser);
                }
                try
                {
                }
                finally
                {
                    pDocumentUnknown = UnknownOf(pDocument);
                }
                return ScanIEDocument(pBrowserUnknown, pDocumentUnknown, nMaxItems);
            }
            finally
            {
                if (pBrowserUnknown != IntPtr.Zero)
                {
                    Marshal.Release(pBrowserUnknown);
                }
                if (pDocumentUnknown != IntPtr.Zero)
                {
                    Marshal.Release(pDocumentUnknown);
                }
            }
        }

        private static void RefuseBoxedPointer(object value, string strParameter)
        {
            if (value is IntPtr || value is UIntPtr)
            {
                throw new ArgumentException("A pointer boxed as an object is not a browser object; " +
                    "pass pointers to ScanIEDocument(IntPtr, IntPtr, int).", strParameter);
            }
        }

        private static IntPtr UnknownOf(object value)
        {
            return value == null ? IntPtr.Zero : Marshal.GetIUnknownForObject(value);
        }

        /// <summary>
        /// A descriptor of item <paramref name="nItem"/> if it is the last item of the list (as
        /// during its item-added event), else null.
        /// </summary>
        public ManagedLinkInfo GetLinkInfo(int nItem)
        {
            NativeMethods.NavmarkLinkInfo info;
            int nStatus = NativeMethods.NavmarkFacade_GetLinkInfo(m_hFacade, nItem, out info);
            GC.KeepAlive(this);
            return Descriptor(nStatus, info);
        }

        /// <summary>A descriptor of item <paramref name="nItem"/>, any position of the list, else null.</summary>
        public ManagedLinkInfo GetLinkInfoEx(int nItem)
        {
            NativeMethods.NavmarkLinkInfo info;
            int nStatus = NativeMethods.NavmarkFacade_GetLinkInfoEx(m_hFacade, nItem, out info);
            GC.KeepAlive(this);
            return Descriptor(nStatus, info);
        }

        /// <summary>
        /// The text of item <paramref name="nIndex"/> up to its first NUL if it is the last item
        /// of the list, else null.
        /// </summary>
        public string GetLinkString(int nIndex)
        {
            char[] buffer = new char[64];
            while (true)
            {
                int nLength;
                int nStatus = NativeMethods.NavmarkFacade_GetLinkString(m_hFacade, nIndex, buffer,
                    buffer.Length, out nLength);
                GC.KeepAlive(this);
                if (nStatus == NativeStatus.NotFound)
                {
                    return null;
                }
                if (nStatus == NativeStatus.BufferTooSmall && nLength > buffer.Length)
                {
                    buffer = new char[nLength];
                    continue;
                }
                NativeStatus.ThrowOnFailure(nStatus);
                return new string(buffer, 0, nLength);
            }
        }

        /// <summary>
        /// Raises the item-added event of the facade whose <see cref="AddItemUserData"/> is
        /// <paramref name="nUserData"/>, as its scan does, on this thread.
        /// </summary>
        /// <exception cref="ArgumentOutOfRangeException">
        /// No facade of the process that is still alive has that value; nothing is raised.
        /// </exception>
        /// <remarks>A handler's exception reaches the caller, the same object.</remarks>
        public static void ItemAddedCallbackMethod(int nItem, int nUserData)
        {
            NativeLibraryLoader.EnsureLoaded();
            ThrowHandlerErrorOrStatus(NativeMethods.NavmarkFacade_RaiseItemAdded(nItem, nUserData),
                nUserData);
        }

        /// <summary>
        /// Raises the progress-step event of the facade whose <see cref="ProgressStepUserData"/>
        /// is <paramref name="nUserData"/>, as its scan does, on this thread.
        /// </summary>
        /// <exception cref="ArgumentOutOfRangeException">
        /// No facade of the process that is still alive has that value; nothing is raised.
        /// </exception>
        /// <remarks>A handler's exception reaches the caller, the same object.</remarks>
        public static void ProgressCallbackMethod(int nCurrent, int nMax, int nUserData)
        {
            NativeLibraryLoader.EnsureLoaded();
            ThrowHandlerErrorOrStatus(
                NativeMethods.NavmarkFacade_RaiseProgressStep(nCurrent, nMax, nUserData), nUserData);
        }

        private static ManagedLinkInfo Descriptor(int nStatus, NativeMethods.NavmarkLinkInfo info)
        {
            if (nStatus == NativeStatus.NotFound)
            {
                return null;
            }
            NativeStatus.ThrowOnFailure(nStatus);
            return new ManagedLinkInfo((LinkKind)info.LinkKind, info.DocIndex, info.MainIndex,
                info.SubIndex);
        }

        // After a scan: the handler's exception, or the .NET exception for the status.
        private static void ThrowHandlerErrorOrStatus(int nStatus, string strDocumentParameter,
            string strOperation)
        {
            ExceptionDispatchInfo handlerError = TakeHandlerError();
            if (nStatus == NativeStatus.CallbackFailed && handlerError != null)
            {
                handlerError.Throw();
            }
            switch (nStatus)
            {
                case NativeStatus.InvalidArgument:
                    throw new ArgumentNullException(strDocumentParameter);
                case NativeStatus.NestedCall:
                    throw OwnScanRefusal(strOperation);
                default:
                    NativeStatus.ThrowOnFailure(nStatus);
                    return;
            }
        }

        // After a direct raise: the handler's exception, or the .NET exception for the status.
        private static void ThrowHandlerErrorOrStatus(int nStatus, int nUserData)
        {
            ExceptionDispatchInfo handlerError = TakeHandlerError();
            if (nStatus == NativeStatus.CallbackFailed && handlerError != null)
            {
                handlerError.Throw();
            }
            if (nStatus == NativeStatus.NotFound)
            {
                throw new ArgumentOutOfRangeException("nUserData", nUserData,
                    "No facade of the process that is still alive has this user-data value.");
            }
            NativeStatus.ThrowOnFailure(nStatus);
        }

        // The error that a handler left for the native call that has just returned. A thread
        // abort that a handler met comes first: it is raised again now, nothing native being on
        // the stack below this call any more.
        private static ExceptionDispatchInfo TakeHandlerError()
        {
            ExceptionDispatchInfo handlerError = t_handlerError;
            t_handlerError = null;
            if (t_bAbortPending)
            {
                object abortState = t_abortState;
                t_bAbortPending = false;
                t_abortState = null;
                Thread.CurrentThread.Abort(abortState);
            }
            return handlerError;
        }

        // The facade that a native callback's context leads to; null once it is being finalized.
        private static NavmarkManagedCpp FromContext(IntPtr pContext)
        {
            return GCHandle.FromIntPtr(pContext).Target as NavmarkManagedCpp;
        }

        // The native callbacks. No exception crosses the native frames below them: a handler's
        // is kept for the call that started the native work to rethrow, and the library is
        // told to end that work.
        private static int AddItemFromNative(IntPtr pContext, IntPtr pSender,
            ref NativeMethods.NavmarkAddItemEventArgs args)
        {
            try
            {
                NavmarkManagedCpp facade = FromContext(pContext);
                if (facade != null)
                {
                    args.ItemIndex = facade.OnItemAdded(args.ItemIndex);
                }
                return NativeMethods.CallbackDone;
            }
            catch (ThreadAbortException abort)
            {
                return KeepAbort(abort);
            }
            catch (Exception error)
            {
                return KeepHandlerError(error);
            }
        }

        private static int ProgressStepFromNative(IntPtr pContext, IntPtr pSender,
            ref NativeMethods.NavmarkProgressStepEventArgs args)
        {
            try
            {
                NavmarkManagedCpp facade = FromContext(pContext);
                if (facade != null)
                {
                    facade.OnProgressStep(ref args.Value, ref args.ValueMax);
                }
                return NativeMethods.CallbackDone;
            }
            catch (ThreadAbortException abort)
            {
                return KeepAbort(abort);
            }
            catch (Exception error)
            {
                return KeepHandlerError(error);
            }
        }

        // The abort would otherwise be raised again at the end of the catch block and unwind the
        // library's frames: it is reset and kept, and the library winds the native call up as
        // for a handler's error.
        private static int KeepAbort(ThreadAbortException abort)
        {
            t_bAbortPending = true;
            t_abortState = abort.ExceptionState;
            Thread.ResetAbort();
            return NativeMethods.CallbackFailed;
        }

        private static int KeepHandlerError(Exception error)
        {
            if (t_handlerError == null)
            {
                t_handlerError = ExceptionDispatchInfo.Capture(error);
            }
            return NativeMethods.CallbackFailed;
        }
    }
}
