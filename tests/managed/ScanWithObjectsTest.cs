using System;
using System.Collections.Generic;
using NavmarkSiteEntry;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // Scans through the form that takes the browser's objects, here runtime-callable wrappers of
    // the in-memory page's pointers: the same events as the form with pointers, and every
    // reference that the scan takes released again, also when a handler throws.
    [TestFixture]
    public class ScanWithObjectsTest
    {
        private sealed class HandlerError : Exception
        {
        }

        [Test]
        public void ObjectsGiveTheEventsOfTheirPointers()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            {
                var byPointers = new EventLog();
                byPointers.Subscribe(facade, "A");
                facade.ScanIEDocument(site.Browser, site.Document, 40);
                int nStatusTexts = site.StatusTexts().Length;
                var byObjects = new EventLog();
                byObjects.Subscribe(facade, "A");
                object browser = site.BrowserObject;
                object document = site.DocumentObject;
                int nReferences = Site.LiveReferences;
                int nStrings = Site.LiveStrings;

                Assert.That(facade.ScanIEDocument(browser, document, 40), Is.EqualTo(0));

                Assert.That(byObjects.Events, Is.EqualTo(byPointers.Events.GetRange(
                    byPointers.Events.Count / 2, byPointers.Events.Count / 2)));
                Assert.That(byObjects.Events.Count, Is.EqualTo(9));
                Assert.That(Site.LiveReferences, Is.EqualTo(nReferences));
                Assert.That(Site.LiveStrings, Is.EqualTo(nStrings));
                Assert.That(nStatusTexts, Is.GreaterThan(0));
                Assert.That(site.StatusTexts(), Has.Length.EqualTo(2 * nStatusTexts));
            }
        }

        [Test]
        public void ANullBrowserShowsNoStatusTextAndANullDocumentIsAnArgumentError()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home")))
            using (var facade = new NavmarkManagedCpp())
            {
                Assert.That(facade.ScanIEDocument(null, site.DocumentObject, 10), Is.EqualTo(0));
                Assert.That(facade.GetLinkInfoEx(2), Is.Not.Null);
                Assert.That(site.StatusTexts(), Is.Empty);

                object browser = site.BrowserObject;
                int nReferences = Site.LiveReferences;
                var error = Assert.Throws<ArgumentNullException>(
                    () => facade.ScanIEDocument(browser, null, 10));
                Assert.That(error.ParamName, Is.EqualTo("pDocument"));
                Assert.That(Site.LiveReferences, Is.EqualTo(nReferences));
            }
        }

        // A pointer boxed as an object would be wrapped as a managed object of its own.
        [TestCase(true)]
        [TestCase(false)]
        public void APointerBoxedAsAnObjectIsRefused(bool bAsBrowser)
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home")))
            using (var facade = new NavmarkManagedCpp())
            {
                object pointer = bAsBrowser ? site.Browser : site.Document;
                var error = Assert.Throws<ArgumentException>(() => facade.ScanIEDocument(
                    bAsBrowser ? pointer : site.BrowserObject,
                    bAsBrowser ? site.DocumentObject : pointer, 10));
                Assert.That(error.ParamName, Is.EqualTo(bAsBrowser ? "pWebBrowser" : "pDocument"));
                Assert.That(error.Message, Is.StringContaining("ScanIEDocument(IntPtr, IntPtr, int)"));
                Assert.That(facade.GetLinkInfoEx(0), Is.Null);
            }
        }

        [Test]
        public void AHandlersExceptionReachesTheCallerAndTheReferencesAreReleased()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            {
                var thrown = new HandlerError();
                NavmarkManagedCpp.AddItemEventHandler thrower = (sender, args) =>
                {
                    if (args.ItemIndex == 1)
                    {
                        throw thrown;
                    }
                };
                facade.AddItemEvent += thrower;
                object browser = site.BrowserObject;
                object document = site.DocumentObject;
                int nReferences = Site.LiveReferences;
                int nStrings = Site.LiveStrings;

                var caught = Assert.Throws<HandlerError>(
                    () => facade.ScanIEDocument(browser, document, 10));

                Assert.That(caught, Is.SameAs(thrown));
                Assert.That(Site.LiveReferences, Is.EqualTo(nReferences));
                Assert.That(Site.LiveStrings, Is.EqualTo(nStrings));
                facade.AddItemEvent -= thrower;
                var items = new List<int>();
                facade.AddItemEvent += (sender, args) => items.Add(args.ItemIndex);
                facade.ScanIEDocument(browser, document, 10);
                Assert.That(items, Is.EqualTo(new[] { 0, 1, 2, 3 }));
            }
        }

        [Test]
        public void AnObjectThatIsNoDocumentIsScannedAsNothing()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home")))
            using (var facade = new NavmarkManagedCpp())
            {
                object browser = site.BrowserObject;
                int nReferences = Site.LiveReferences;
                // The browser object answers no document interface.
                Assert.That(facade.ScanIEDocument(browser, browser, 10),
                    Is.EqualTo(0));
                Assert.That(facade.GetLinkInfoEx(0), Is.Null);
                Assert.That(Site.LiveReferences, Is.EqualTo(nReferences));
            }
        }

        [Test]
        public void TheWrappersReleaseTheirReferencesWithTheSite()
        {
            int nObjects = Site.LiveObjects;
            int nReferences = Site.LiveReferences;
            using (Site site = Site.Load(TestPages.LinksAndForm("Home")))
            using (var facade = new NavmarkManagedCpp())
            {
                facade.ScanIEDocument(site.BrowserObject, site.DocumentObject, 10);
            }
            Assert.That(Site.LiveObjects, Is.EqualTo(nObjects));
            Assert.That(Site.LiveReferences, Is.EqualTo(nReferences));
        }
    }
}
