using System;
using System.Collections.Generic;
using System.Threading;
using NavmarkSiteEntry;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // A facade that its client lets go of without disposing it: the garbage collector finalizes
    // it, its engine is destroyed once, and its user-data values lead nowhere any more.
    [TestFixture]
    public class FinalizerTest
    {
        // Counts the teardowns, by route.
        private sealed class CountedFacade : NavmarkManagedCpp
        {
            internal static int s_nFinalizerTeardowns;
            internal static int s_nDisposeTeardowns;

            protected override void Dispose(bool bDisposing)
            {
                if (bDisposing)
                {
                    Interlocked.Increment(ref s_nDisposeTeardowns);
                }
                else
                {
                    Interlocked.Increment(ref s_nFinalizerTeardowns);
                }
                base.Dispose(bDisposing);
            }
        }

        private static void CollectEverything()
        {
            for (int i = 0; i < 3; ++i)
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
            }
        }

        // Made, used and dropped on a thread of its own, so that no stack slot of this thread
        // still holds the facade when the collector looks (Mono scans stacks conservatively).
        private static int[] ScanAndDrop(string strPage, List<int> items)
        {
            var userData = new int[2];
            var thread = new Thread(() =>
            {
                using (Site site = Site.Load(strPage))
                {
                    var facade = new CountedFacade();
                    facade.AddItemEvent += (sender, args) => items.Add(args.ItemIndex);
                    facade.ScanIEDocument(site.Browser, site.Document, 10);
                    userData[0] = facade.AddItemUserData;
                    userData[1] = facade.ProgressStepUserData;
                }
            });
            thread.Start();
            thread.Join();
            return userData;
        }

        [Test]
        public void AFacadeThatIsNotDisposedIsFinalizedOnceAndItsValuesLeadNowhere()
        {
            var items = new List<int>();
            int[] userData = ScanAndDrop(TestPages.LinksAndForm("Home", "News"), items);
            Assert.That(items, Is.EqualTo(new[] { 0, 1, 2, 3 }));
            // The first facade of the process (this fixture runs in a process of its own).
            Assert.That(userData, Is.EqualTo(new[] { 0, 1 }));

            CollectEverything();

            Assert.That(CountedFacade.s_nFinalizerTeardowns, Is.EqualTo(1));
            Assert.That(CountedFacade.s_nDisposeTeardowns, Is.EqualTo(0));
            Assert.Throws<ArgumentOutOfRangeException>(
                () => NavmarkManagedCpp.ItemAddedCallbackMethod(0, userData[0]));
            Assert.Throws<ArgumentOutOfRangeException>(
                () => NavmarkManagedCpp.ProgressCallbackMethod(0, 1, userData[1]));
            Assert.That(items, Is.EqualTo(new[] { 0, 1, 2, 3 }));
            Assert.That(Site.LiveObjects, Is.EqualTo(0));
            Assert.That(Site.LiveStrings, Is.EqualTo(0));

            // A disposed facade is not finalized, and the facades after it go on.
            var disposed = new CountedFacade();
            disposed.Dispose();
            disposed.Dispose();
            disposed = null;
            CollectEverything();
            Assert.That(CountedFacade.s_nFinalizerTeardowns, Is.EqualTo(1));
            Assert.That(CountedFacade.s_nDisposeTeardowns, Is.EqualTo(2));
        }
    }
}
