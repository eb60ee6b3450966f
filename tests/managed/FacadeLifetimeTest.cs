using System;
using System.Collections.Generic;
using System.Threading;
using NavmarkSiteEntry;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // Disposal and several facades at once.
    [TestFixture]
    public class FacadeLifetimeTest
    {
        [Test]
        public void DisposingTwiceDoesNothingMore()
        {
            var facade = new NavmarkManagedCpp();
            facade.Dispose();
            Assert.DoesNotThrow(facade.Dispose);
        }

        [Test]
        public void ADisposedFacadeScansNothingAndFindsNothing()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            {
                var facade = new NavmarkManagedCpp();
                var log = new EventLog();
                log.Subscribe(facade, "A");
                facade.ScanIEDocument(site.Browser, site.Document, 10);
                log.Events.Clear();
                facade.Dispose();

                Assert.That(facade.ScanIEDocument(site.Browser, site.Document, 10), Is.EqualTo(0));
                Assert.That(facade.ScanIEDocument(IntPtr.Zero, IntPtr.Zero, 10), Is.EqualTo(0));
                Assert.That(log.Events, Is.Empty);
                Assert.That(facade.GetLinkInfo(3), Is.Null);
                Assert.That(facade.GetLinkInfoEx(0), Is.Null);
                Assert.That(facade.GetLinkString(3), Is.Null);
            }
        }

        [Test]
        public void ADisposedFacadeKeepsItsValuesAndSubscribers()
        {
            var facade = new NavmarkManagedCpp();
            var items = new List<int>();
            facade.AddItemEvent += (sender, args) => items.Add(args.ItemIndex);
            facade.Dispose();
            NavmarkManagedCpp.ItemAddedCallbackMethod(5, facade.AddItemUserData);
            Assert.That(items, Is.EqualTo(new[] { 5 }));
        }

        [Test]
        public void FacadesTakeConsecutivePairsOfUserData()
        {
            using (var first = new NavmarkManagedCpp())
            using (var second = new NavmarkManagedCpp())
            {
                Assert.That(first.AddItemUserData % 2, Is.EqualTo(0));
                Assert.That(first.ProgressStepUserData, Is.EqualTo(first.AddItemUserData + 1));
                Assert.That(second.AddItemUserData, Is.EqualTo(first.AddItemUserData + 2));
                Assert.That(second.ProgressStepUserData, Is.EqualTo(first.AddItemUserData + 3));
            }
        }

        [Test]
        public void EachFacadesScanRaisesOnlyItsOwnEvents()
        {
            using (Site small = Site.Load(TestPages.LinksAndForm("Home")))
            using (Site large = Site.Load(TestPages.LinksAndForm("Home", "News", "Hours")))
            using (var first = new NavmarkManagedCpp())
            using (var second = new NavmarkManagedCpp())
            {
                var firstLog = new EventLog();
                var secondLog = new EventLog();
                firstLog.Subscribe(first, "1");
                secondLog.Subscribe(second, "2");
                first.ScanIEDocument(small.Browser, small.Document, 10);
                second.ScanIEDocument(large.Browser, large.Document, 20);
                Assert.That(firstLog.Senders, Is.All.SameAs(first));
                Assert.That(secondLog.Senders, Is.All.SameAs(second));
                Assert.That(firstLog.Events.FindAll(e => e.StartsWith("1 item")).Count, Is.EqualTo(3));
                Assert.That(secondLog.Events.FindAll(e => e.StartsWith("2 item")).Count, Is.EqualTo(5));
                Assert.That(first.GetLinkInfoEx(3), Is.Null);
                Assert.That(second.GetLinkInfoEx(4).LinkKind, Is.EqualTo(LinkKind.Button));
            }
        }

        [Test]
        public void FacadesScanningOnSeveralThreadsAtOnceSeeOnlyTheirOwnItems()
        {
            const int nThreads = 4;
            string strPage = TestPages.LinksAndForm("Home", "News");
            var failures = new List<string>();
            var threads = new List<Thread>();
            for (int t = 0; t < nThreads; ++t)
            {
                int nMax = 10 + t;
                threads.Add(new Thread(() =>
                {
                    try
                    {
                        using (Site site = Site.Load(strPage))
                        using (var facade = new NavmarkManagedCpp())
                        {
                            var log = new EventLog();
                            log.Subscribe(facade, "");
                            for (int nRound = 0; nRound < 20; ++nRound)
                            {
                                facade.ScanIEDocument(site.Browser, site.Document, nMax);
                                int nOthers = log.Events.FindAll(
                                    e => e.Contains(" of ") && !e.EndsWith(" of " + nMax)).Count;
                                if (log.Events.Count != 9 || nOthers != 0 ||
                                    !log.Senders.TrueForAll(s => s == facade))
                                {
                                    throw new InvalidOperationException(
                                        string.Join("; ", log.Events.ToArray()));
                                }
                                log.Events.Clear();
                                log.Senders.Clear();
                            }
                        }
                    }
                    catch (Exception error)
                    {
                        lock (failures)
                        {
                            failures.Add(error.ToString());
                        }
                    }
                }));
            }
            threads.ForEach(thread => thread.Start());
            threads.ForEach(thread => thread.Join());
            Assert.That(failures, Is.Empty);
        }
    }
}
