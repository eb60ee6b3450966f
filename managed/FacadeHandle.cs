using System;
using System.Runtime.InteropServices;

namespace NavmarkIEHelper
{
    // Owns one native facade and the context that its callbacks are called with. Released once,
    // by its owner's Dispose or, for a facade that was not disposed, after the owner's finalizer
    // (a handle's finalizer runs after ordinary ones): the native facade is destroyed first, so
    // that no callback runs any more when the context is freed.
    internal sealed class FacadeHandle : SafeHandle
    {
        private GCHandle m_context;

        // Made by the marshaller for NavmarkFacade_Create.
        private FacadeHandle() : base(IntPtr.Zero, true)
        {
        }

        public override bool IsInvalid
        {
            get { return handle == IntPtr.Zero; }
        }

        // The context of the callbacks: a weak handle of the owner, which does not keep it from
        // being finalized.
        internal IntPtr SetContext(object owner)
        {
            m_context = GCHandle.Alloc(owner, GCHandleType.Weak);
            return GCHandle.ToIntPtr(m_context);
        }

        protected override bool ReleaseHandle()
        {
            NativeMethods.NavmarkFacade_Destroy(handle);
            if (m_context.IsAllocated)
            {
                m_context.Free();
            }
            return true;
        }
    }
}
