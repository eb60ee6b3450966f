using System;
using System.Collections.Generic;
using System.Threading;
using NavmarkSiteEntry;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // Errors during a scan: a handler that throws, a nested scan and a disposal from a handler.
    // Each reaches the caller of ScanIEDocument as a .NET exception after the library has
    // released everything, and the facade goes on working. A scan or disposal from another
    // thread during a scan is refused as such, and the scan goes on.
    [TestFixture]
    public class ScanErrorsTest
    {
        private sealed class HandlerError : Exception
        {
            public HandlerError(string strMessage) : base(strMessage)
            {
            }
        }

        private static void AssertNothingLeftAndScanWorks(Site site, NavmarkManagedCpp facade,
            int nReferencesBefore, int nStringsBefore)
        {
            Assert.That(Site.LiveReferences, Is.EqualTo(nReferencesBefore));
            Assert.That(Site.LiveStrings, Is.EqualTo(nStringsBefore));
            var items = new List<int>();
            NavmarkManagedCpp.AddItemEventHandler record = (sender, args) => items.Add(args.ItemIndex);
            facade.AddItemEvent += record;
            facade.ScanIEDocument(site.Browser, site.Document, 10);
            facade.AddItemEvent -= record;
            Assert.That(items, Is.EqualTo(new[] { 0, 1, 2, 3 }));
        }

        // Where the handler throws: the item-added event of item 1, or progress step 3.
        [TestCase(true, 1)]
        [TestCase(false, 3)]
        public void AHandlersExceptionReachesTheCallerTheSameObject(bool bItemEvent, int nWhere)
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            {
                var thrown = new HandlerError("handler failed");
                var after = new List<int>();
                NavmarkManagedCpp.AddItemEventHandler onItem = (sender, args) =>
                {
                    if (bItemEvent && args.ItemIndex == nWhere)
                    {
                        throw thrown;
                    }
                };
                NavmarkManagedCpp.ProgressStepEventHandler onStep = (sender, args) =>
                {
                    if (!bItemEvent && args.Value == nWhere)
                    {
                        throw thrown;
                    }
                };
                facade.AddItemEvent += onItem;
                facade.ProgressStepEvent += onStep;
                // Subscribed after the thrower: not called for the event that failed, nor later.
                facade.AddItemEvent += (sender, args) => after.Add(args.ItemIndex);
                int nReferences = Site.LiveReferences;
                int nStrings = Site.LiveStrings;

                var caught = Assert.Throws<HandlerError>(
                    () => facade.ScanIEDocument(site.Browser, site.Document, 10));

                Assert.That(caught, Is.SameAs(thrown));
                Assert.That(caught.StackTrace, Is.StringContaining("ScanErrorsTest"));
                Assert.That(after, Is.EqualTo(bItemEvent ? new[] { 0 } : new[] { 0, 1, 2 }));
                facade.AddItemEvent -= onItem;
                facade.ProgressStepEvent -= onStep;
                after.Clear();
                AssertNothingLeftAndScanWorks(site, facade, nReferences, nStrings);
            }
        }

        // A scan or a disposal of the facade from an event of its own scan: refused, and the
        // refusal thrown in the handler reaches the caller; the engine stays and scans again.
        [TestCase(true, true)]
        [TestCase(true, false)]
        [TestCase(false, true)]
        [TestCase(false, false)]
        public void ACallFromAnEventOfTheFacadesOwnScanIsRefused(bool bScan, bool bItemEvent)
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            {
                InvalidOperationException refusal = null;
                Action call = () =>
                {
                    try
                    {
                        if (bScan)
                        {
                            facade.ScanIEDocument(site.Browser, site.Document, 10);
                        }
                        else
                        {
                            facade.Dispose();
                        }
                    }
                    catch (InvalidOperationException error)
                    {
                        refusal = error;
                        throw;
                    }
                };
                NavmarkManagedCpp.AddItemEventHandler onItem = (sender, args) =>
                {
                    if (bItemEvent)
                    {
                        call();
                    }
                };
                NavmarkManagedCpp.ProgressStepEventHandler onStep = (sender, args) =>
                {
                    if (!bItemEvent)
                    {
                        call();
                    }
                };
                facade.AddItemEvent += onItem;
                facade.ProgressStepEvent += onStep;
                int nReferences = Site.LiveReferences;
                int nStrings = Site.LiveStrings;

                var caught = Assert.Throws<InvalidOperationException>(
                    () => facade.ScanIEDocument(site.Browser, site.Document, 10));

                Assert.That(caught, Is.SameAs(refusal));
                Assert.That(caught.Message, Is.StringContaining(
                    (bScan ? "cannot start a scan" : "cannot dispose of it") +
                    " from an event of its own running scan"));
                facade.AddItemEvent -= onItem;
                facade.ProgressStepEvent -= onStep;
                AssertNothingLeftAndScanWorks(site, facade, nReferences, nStrings);
            }
        }

        [TestCase(true)]
        [TestCase(false)]
        public void ACallFromAnotherThreadDuringAScanIsRefusedAsSuchAndTheScanGoesOn(bool bScan)
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            using (var entered = new ManualResetEvent(false))
            using (var release = new ManualResetEvent(false))
            {
                var items = new List<int>();
                facade.AddItemEvent += (sender, args) =>
                {
                    items.Add(args.ItemIndex);
                    if (args.ItemIndex == 1)
                    {
                        entered.Set();
                        release.WaitOne();
                    }
                };
                Exception scanError = null;
                var scanning = new Thread(() =>
                {
                    try
                    {
                        facade.ScanIEDocument(site.Browser, site.Document, 10);
                    }
                    catch (Exception error)
                    {
                        scanError = error;
                    }
                });
                scanning.Start();
                Assert.That(entered.WaitOne(TimeSpan.FromSeconds(30)), Is.True);

                InvalidOperationException refusal;
                try
                {
                    refusal = Assert.Throws<InvalidOperationException>(() =>
                    {
                        if (bScan)
                        {
                            facade.ScanIEDocument(site.Browser, site.Document, 10);
                        }
                        else
                        {
                            facade.Dispose();
                        }
                    });
                }
                finally
                {
                    release.Set();
                    scanning.Join();
                }

                Assert.That(refusal.Message, Is.StringContaining(
                    (bScan ? "cannot start a scan" : "cannot dispose of it") +
                    " while its scan runs on another thread"));
                Assert.That(scanError, Is.Null);
                Assert.That(items, Is.EqualTo(new[] { 0, 1, 2, 3 }));
                Assert.DoesNotThrow(facade.Dispose);
            }
        }

        [Test]
        public void AScanOfAnotherFacadeFromAHandlerRuns()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var outer = new NavmarkManagedCpp())
            using (var inner = new NavmarkManagedCpp())
            {
                var log = new EventLog();
                inner.AddItemEvent += log.ItemHandler("inner");
                outer.AddItemEvent += (sender, args) =>
                {
                    if (args.ItemIndex == 1)
                    {
                        inner.ScanIEDocument(IntPtr.Zero, site.Document, 10);
                    }
                };
                outer.AddItemEvent += log.ItemHandler("outer");
                outer.ScanIEDocument(site.Browser, site.Document, 10);
                Assert.That(log.Events, Is.EqualTo(new[] {
                    "outer item 0 Link/0/0/0 Home",
                    "inner item 0 Link/0/0/0 Home",
                    "inner item 1 Link/0/1/0 News",
                    "inner item 2 TextBox/0/0/0 str_a",
                    "inner item 3 Button/0/0/1 Go",
                    "outer item 1 Link/0/1/0 News",
                    "outer item 2 TextBox/0/0/0 str_a",
                    "outer item 3 Button/0/0/1 Go",
                }));
            }
        }
    }
}
