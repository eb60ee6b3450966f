using System;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;

namespace NavmarkSiteEntry
{
    /// <summary>
    /// A page and its frames loaded by the HTML loader into an in-memory browser window, with
    /// the window's browser object and its document as IUnknown pointers, as a browser hands
    /// them to an add-on, or as objects that wrap them (runtime-callable wrappers), as a .NET
    /// add-on holds them. Disposing releases the wrappers, both pointers and the site.
    /// </summary>
    public sealed class Site : IDisposable
    {
        private const string Library = "navmark_site_entry";

        // IUnknown, for the cast that makes a wrapper hold an interface of its object.
        [ComImport, Guid("00000000-0000-0000-C000-000000000046"),
            InterfaceType(ComInterfaceType.InterfaceIsIUnknown)]
        private interface IUnknownInterface
        {
        }

        private IntPtr m_pSite;
        private IntPtr m_pBrowser;
        private IntPtr m_pDocument;
        private object m_browserObject;
        private object m_documentObject;

        private Site(IntPtr pSite)
        {
            m_pSite = pSite;
            m_pBrowser = NavmarkSiteBrowser(pSite);
            m_pDocument = NavmarkSiteDocument(pSite);
            if (m_pBrowser == IntPtr.Zero || m_pDocument == IntPtr.Zero)
            {
                Dispose();
                throw new OutOfMemoryException("The site's window objects cannot be made.");
            }
        }

        /// <summary>Loads the page at the path, its folder being the root of its frames.</summary>
        /// <exception cref="IOException">The page cannot be loaded; the message says why.</exception>
        public static Site Load(string strPath)
        {
            if (strPath == null)
            {
                throw new ArgumentNullException("strPath");
            }
            var error = new StringBuilder(1024);
            IntPtr pSite = NavmarkSiteLoad(strPath, strPath.Length, error, error.Capacity);
            if (pSite == IntPtr.Zero)
            {
                throw new IOException(error.ToString());
            }
            return new Site(pSite);
        }

        /// <summary>The browser object of the window (IWebBrowser2 by QueryInterface).</summary>
        public IntPtr Browser
        {
            get { return Live(m_pBrowser); }
        }

        /// <summary>The window's top document (IHTMLDocument2 by QueryInterface).</summary>
        public IntPtr Document
        {
            get { return Live(m_pDocument); }
        }

        /// <summary>The browser object as an object that wraps it; the site releases it.</summary>
        public object BrowserObject
        {
            get { return Wrapper(ref m_browserObject, Browser); }
        }

        /// <summary>The top document as an object that wraps it; the site releases it.</summary>
        public object DocumentObject
        {
            get { return Wrapper(ref m_documentObject, Document); }
        }

        /// <summary>The progress steps that a scan of the site takes.</summary>
        public int ProgressSteps
        {
            get { return NavmarkSiteProgressSteps(Live(m_pSite)); }
        }

        /// <summary>The texts that scans wrote into the window's status bar, in order.</summary>
        public string[] StatusTexts()
        {
            IntPtr pSite = Live(m_pSite);
            var texts = new string[NavmarkSiteStatusTextCount(pSite)];
            var buffer = new StringBuilder(256);
            for (int i = 0; i < texts.Length; ++i)
            {
                if (NavmarkSiteStatusText(pSite, i, buffer, buffer.Capacity) < 0)
                {
                    throw new InvalidOperationException("Status text " + i + " cannot be read.");
                }
                texts[i] = buffer.ToString();
            }
            return texts;
        }

        /// <summary>The browser objects of every site that are still alive.</summary>
        public static int LiveObjects
        {
            get { return NavmarkSiteLiveObjects(); }
        }

        /// <summary>The references that those objects hold.</summary>
        public static int LiveReferences
        {
            get { return NavmarkSiteLiveReferences(); }
        }

        /// <summary>The strings of the string services not yet freed.</summary>
        public static int LiveStrings
        {
            get { return NavmarkSiteLiveStrings(); }
        }

        public void Dispose()
        {
            ReleaseWrapper(ref m_documentObject);
            ReleaseWrapper(ref m_browserObject);
            NavmarkSiteRelease(m_pDocument);
            m_pDocument = IntPtr.Zero;
            NavmarkSiteRelease(m_pBrowser);
            m_pBrowser = IntPtr.Zero;
            NavmarkSiteFree(m_pSite);
            m_pSite = IntPtr.Zero;
        }

        private static object Wrapper(ref object wrapper, IntPtr pUnknown)
        {
            if (wrapper == null)
            {
                object made = Marshal.GetObjectForIUnknown(pUnknown);
                // Mono's wrapper gives its object's reference back in ReleaseComObject only once
                // it holds an interface of the object; asking for IUnknown makes it hold one.
                if (!(made is IUnknownInterface))
                {
                    throw new InvalidOperationException("The wrapper does not give IUnknown.");
                }
                wrapper = made;
            }
            return wrapper;
        }

        private static void ReleaseWrapper(ref object wrapper)
        {
            if (wrapper != null)
            {
                Marshal.FinalReleaseComObject(wrapper);
                wrapper = null;
            }
        }

        private static IntPtr Live(IntPtr p)
        {
            if (p == IntPtr.Zero)
            {
                throw new ObjectDisposedException("Site");
            }
            return p;
        }

        [DllImport(Library, CharSet = CharSet.Unicode)]
        private static extern IntPtr NavmarkSiteLoad(string strPath, int nPathLength,
            StringBuilder error, int nErrorCapacity);

        [DllImport(Library)]
        private static extern void NavmarkSiteFree(IntPtr pSite);

        [DllImport(Library)]
        private static extern IntPtr NavmarkSiteBrowser(IntPtr pSite);

        [DllImport(Library)]
        private static extern IntPtr NavmarkSiteDocument(IntPtr pSite);

        [DllImport(Library)]
        private static extern void NavmarkSiteRelease(IntPtr pUnknown);

        [DllImport(Library)]
        private static extern int NavmarkSiteProgressSteps(IntPtr pSite);

        [DllImport(Library)]
        private static extern int NavmarkSiteStatusTextCount(IntPtr pSite);

        [DllImport(Library, CharSet = CharSet.Unicode)]
        private static extern int NavmarkSiteStatusText(IntPtr pSite, int nIndex,
            StringBuilder buffer, int nCapacity);

        [DllImport(Library)]
        private static extern int NavmarkSiteLiveObjects();

        [DllImport(Library)]
        private static extern int NavmarkSiteLiveReferences();

        [DllImport(Library)]
        private static extern int NavmarkSiteLiveStrings();
    }
}
