using System;

namespace NavmarkIEHelper
{
    // The facade's two events, their argument classes and handler types. Each event's handlers
    // are one immutable delegate: subscribing and unsubscribing store a new one, so a raise that
    // has fetched it goes on with it unchanged. The six event operations run under the facade's
    // own lock, which is re-entrant: a handler may subscribe or unsubscribe during a raise, and
    // the change applies from the next raise on.
    public partial class NavmarkManagedCpp
    {
        /// <summary>The argument of an item-added event.</summary>
        public class AddItemEventArgs : EventArgs
        {
            private int m_nItemIndex;

            /// <summary>The argument for the item at position <paramref name="nItemIndex"/>.</summary>
            public AddItemEventArgs(int nItemIndex)
            {
                m_nItemIndex = nItemIndex;
            }

            /// <summary>The 0-based position of the new item in the facade's item list.</summary>
            public int ItemIndex
            {
                get { return m_nItemIndex; }
                set { m_nItemIndex = value; }
            }
        }

        /// <summary>The argument of a progress-step event.</summary>
        public class ProgressStepEventArgs : EventArgs
        {
            private int m_nValue;
            private int m_nValueMax;

            /// <summary>The argument for step <paramref name="nValue"/> of <paramref name="nValueMax"/>.</summary>
            public ProgressStepEventArgs(int nValue, int nValueMax)
            {
                m_nValue = nValue;
                m_nValueMax = nValueMax;
            }

            /// <summary>The steps the scan has taken so far.</summary>
            public int Value
            {
                get { return m_nValue; }
                set { m_nValue = value; }
            }

            /// <summary>The item total given to the scan.</summary>
            public int ValueMax
            {
                get { return m_nValueMax; }
                set { m_nValueMax = value; }
            }
        }

        /// <summary>Receives the facade whose scan added an item, and the item's position.</summary>
        public delegate void AddItemEventHandler(object sender, AddItemEventArgs args);

        /// <summary>Receives the facade whose scan took a progress step, and the step.</summary>
        public delegate void ProgressStepEventHandler(object sender, ProgressStepEventArgs args);

        private readonly object m_eventLock = new object();
        private AddItemEventHandler m_addItemHandlers;
        private ProgressStepEventHandler m_progressStepHandlers;

        /// <summary>
        /// Raised for each item that a scan of this facade adds, once the item is the last of
        /// the list: GetLinkInfo and GetLinkString answer for its ItemIndex during the event.
        /// Unsubscribing removes the last subscription of an equal handler.
        /// </summary>
        public event AddItemEventHandler AddItemEvent
        {
            add
            {
                lock (m_eventLock)
                {
                    m_addItemHandlers = (AddItemEventHandler)Delegate.Combine(m_addItemHandlers, value);
                }
            }
            remove
            {
                lock (m_eventLock)
                {
                    m_addItemHandlers = (AddItemEventHandler)Delegate.Remove(m_addItemHandlers, value);
                }
            }
        }

        /// <summary>Raised for each progress step of a scan of this facade.</summary>
        public event ProgressStepEventHandler ProgressStepEvent
        {
            add
            {
                lock (m_eventLock)
                {
                    m_progressStepHandlers =
                        (ProgressStepEventHandler)Delegate.Combine(m_progressStepHandlers, value);
                }
            }
            remove
            {
                lock (m_eventLock)
                {
                    m_progressStepHandlers =
                        (ProgressStepEventHandler)Delegate.Remove(m_progressStepHandlers, value);
                }
            }
        }

        /// <summary>Calls every handler in subscription order, under the facade's lock.</summary>
        protected void raise_AddItemEvent(object sender, AddItemEventArgs args)
        {
            lock (m_eventLock)
            {
                AddItemEventHandler handlers = m_addItemHandlers;
                if (handlers != null)
                {
                    handlers(sender, args);
                }
            }
        }

        /// <summary>Calls every handler in subscription order, under the facade's lock.</summary>
        protected void raise_ProgressStepEvent(object sender, ProgressStepEventArgs args)
        {
            lock (m_eventLock)
            {
                ProgressStepEventHandler handlers = m_progressStepHandlers;
                if (handlers != null)
                {
                    handlers(sender, args);
                }
            }
        }

        // Raise the events with one argument object for all handlers, and return what the
        // handlers left in it.
        private int OnItemAdded(int nItem)
        {
            var args = new AddItemEventArgs(nItem);
            raise_AddItemEvent(this, args);
            return args.ItemIndex;
        }

        private void OnProgressStep(ref int nCurrent, ref int nMax)
        {
            var args = new ProgressStepEventArgs(nCurrent, nMax);
            raise_ProgressStepEvent(this, args);
            nCurrent = args.Value;
            nMax = args.ValueMax;
        }
    }
}
