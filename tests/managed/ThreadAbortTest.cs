using System;
using System.Collections.Generic;
using System.Threading;
using NavmarkSiteEntry;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // A thread aborted in a handler: the abort does not unwind the library's frames. The scan
    // ends as for a handler's exception, the thread is aborted again, with the abort's state,
    // once ScanIEDocument has returned, nothing stays held, and the facade goes on working.
    [TestFixture]
    public class ThreadAbortTest
    {
        // What a thread that ran a scan met: the abort's state, whether the code after the scan
        // ran, and the items of a scan that the thread ran after resetting the abort.
        private sealed class Outcome
        {
            internal bool bAborted;
            internal object abortState;
            internal bool bReachedAfterScan;
            internal readonly List<int> itemsAfterReset = new List<int>();
        }

        private static Outcome RunAndRescanOnThread(NavmarkManagedCpp facade, Action scan,
            Action rescan)
        {
            var outcome = new Outcome();
            Exception unexpected = null;
            var thread = new Thread(() =>
            {
                try
                {
                    try
                    {
                        scan();
                        outcome.bReachedAfterScan = true;
                    }
                    catch (ThreadAbortException abort)
                    {
                        outcome.bAborted = true;
                        outcome.abortState = abort.ExceptionState;
                        Thread.ResetAbort();
                    }
                    NavmarkManagedCpp.AddItemEventHandler record =
                        (sender, args) => outcome.itemsAfterReset.Add(args.ItemIndex);
                    facade.AddItemEvent += record;
                    rescan();
                    facade.AddItemEvent -= record;
                }
                catch (Exception error)
                {
                    unexpected = error;
                }
            });
            thread.Start();
            Assert.That(thread.Join(TimeSpan.FromSeconds(30)), Is.True, "the thread ended");
            Assert.That(unexpected, Is.Null);
            return outcome;
        }

        private static void AssertTheFacadeWorksAndDisposes(Site site, NavmarkManagedCpp facade)
        {
            var items = new List<int>();
            NavmarkManagedCpp.AddItemEventHandler record = (sender, args) => items.Add(args.ItemIndex);
            facade.AddItemEvent += record;
            facade.ScanIEDocument(site.Browser, site.Document, 10);
            facade.AddItemEvent -= record;
            Assert.That(items, Is.EqualTo(new[] { 0, 1, 2, 3 }));
            Assert.DoesNotThrow(facade.Dispose);
            Assert.That(facade.ScanIEDocument(site.Browser, site.Document, 10), Is.EqualTo(0));
        }

        // Where the handler aborts its thread (the item-added event of item 1, or progress step
        // 3), and whether the scan is given pointers or objects.
        [TestCase(true, 1, false)]
        [TestCase(false, 3, false)]
        [TestCase(true, 1, true)]
        [TestCase(false, 3, true)]
        public void AnAbortInAHandlerEndsTheScanAndAbortsTheThreadOnceItHasReturned(
            bool bItemEvent, int nWhere, bool bObjects)
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            {
                var after = new List<int>();
                NavmarkManagedCpp.AddItemEventHandler onItem = (sender, args) =>
                {
                    if (bItemEvent && args.ItemIndex == nWhere)
                    {
                        Thread.CurrentThread.Abort("stop the scan");
                    }
                };
                NavmarkManagedCpp.ProgressStepEventHandler onStep = (sender, args) =>
                {
                    if (!bItemEvent && args.Value == nWhere)
                    {
                        Thread.CurrentThread.Abort("stop the scan");
                    }
                };
                facade.AddItemEvent += onItem;
                facade.ProgressStepEvent += onStep;
                facade.AddItemEvent += (sender, args) => after.Add(args.ItemIndex);
                object browser = site.BrowserObject;
                object document = site.DocumentObject;
                int nObjects = Site.LiveObjects;
                int nReferences = Site.LiveReferences;
                int nStrings = Site.LiveStrings;
                Action scan = () =>
                {
                    if (bObjects)
                    {
                        facade.ScanIEDocument(browser, document, 10);
                    }
                    else
                    {
                        facade.ScanIEDocument(site.Browser, site.Document, 10);
                    }
                };

                Outcome outcome = RunAndRescanOnThread(facade, scan, () =>
                {
                    facade.AddItemEvent -= onItem;
                    facade.ProgressStepEvent -= onStep;
                    scan();
                });

                Assert.That(outcome.bAborted, Is.True);
                Assert.That(outcome.abortState, Is.EqualTo("stop the scan"));
                Assert.That(outcome.bReachedAfterScan, Is.False);
                Assert.That(outcome.itemsAfterReset, Is.EqualTo(new[] { 0, 1, 2, 3 }));
                Assert.That(after.GetRange(0, bItemEvent ? 1 : 3),
                    Is.EqualTo(bItemEvent ? new[] { 0 } : new[] { 0, 1, 2 }));
                Assert.That(after.Count, Is.EqualTo((bItemEvent ? 1 : 3) + 4));
                Assert.That(Site.LiveObjects, Is.EqualTo(nObjects));
                Assert.That(Site.LiveReferences, Is.EqualTo(nReferences));
                Assert.That(Site.LiveStrings, Is.EqualTo(nStrings));
                AssertTheFacadeWorksAndDisposes(site, facade);
            }
        }

        [Test]
        public void AnAbortFromAnotherThreadDuringAHandlerEndsTheScanInTheSameWay()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            using (var entered = new ManualResetEvent(false))
            using (var never = new ManualResetEvent(false))
            {
                facade.AddItemEvent += (sender, args) =>
                {
                    if (args.ItemIndex == 2)
                    {
                        entered.Set();
                        never.WaitOne();
                    }
                };
                int nReferences = Site.LiveReferences;
                int nStrings = Site.LiveStrings;
                bool bAborted = false;
                object abortState = null;
                var thread = new Thread(() =>
                {
                    try
                    {
                        facade.ScanIEDocument(site.Browser, site.Document, 10);
                    }
                    catch (ThreadAbortException abort)
                    {
                        bAborted = true;
                        abortState = abort.ExceptionState;
                    }
                });
                thread.Start();
                Assert.That(entered.WaitOne(TimeSpan.FromSeconds(30)), Is.True);
                thread.Abort("shutting down");
                Assert.That(thread.Join(TimeSpan.FromSeconds(30)), Is.True, "the thread ended");

                Assert.That(bAborted, Is.True);
                Assert.That(abortState, Is.EqualTo("shutting down"));
                Assert.That(Site.LiveReferences, Is.EqualTo(nReferences));
                Assert.That(Site.LiveStrings, Is.EqualTo(nStrings));
            }
        }

        [Test]
        public void AnAbortInAHandlerOfADirectRaiseAbortsTheThreadOnceTheRaiseHasReturned()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            {
                NavmarkManagedCpp.AddItemEventHandler abort =
                    (sender, args) => Thread.CurrentThread.Abort(args.ItemIndex);
                facade.AddItemEvent += abort;

                Outcome outcome = RunAndRescanOnThread(facade,
                    () => NavmarkManagedCpp.ItemAddedCallbackMethod(7, facade.AddItemUserData),
                    () =>
                    {
                        facade.AddItemEvent -= abort;
                        facade.ScanIEDocument(site.Browser, site.Document, 10);
                    });

                Assert.That(outcome.bAborted, Is.True);
                Assert.That(outcome.abortState, Is.EqualTo(7));
                Assert.That(outcome.bReachedAfterScan, Is.False);
                Assert.That(outcome.itemsAfterReset, Is.EqualTo(new[] { 0, 1, 2, 3 }));
                AssertTheFacadeWorksAndDisposes(site, facade);
            }
        }
    }
}
