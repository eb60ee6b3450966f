using System;
using System.Linq;
using NavmarkSiteEntry;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // Scans through the managed facade: its events in order with their arguments, and the
    // lookups during and after a scan.
    [TestFixture]
    public class ScanTest
    {
        // Two links, then a form with an empty text box (labelled str_a by the scan) and a button;
        // the form's own step follows its fields'.
        private static readonly string[] s_twoLinksAndForm =
        {
            "A item 0 Link/0/0/0 Home",
            "A step 1 of 40",
            "A item 1 Link/0/1/0 News",
            "A step 2 of 40",
            "A item 2 TextBox/0/0/0 str_a",
            "A step 3 of 40",
            "A item 3 Button/0/0/1 Go",
            "A step 4 of 40",
            "A step 5 of 40",
        };

        [Test]
        public void EventsComeInOrderWithTheirArgumentsAndTheLastItemAnswers()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            {
                var log = new EventLog();
                log.Subscribe(facade, "A");
                Assert.That(facade.ScanIEDocument(site.Browser, site.Document, 40), Is.EqualTo(0));
                Assert.That(log.Events, Is.EqualTo(s_twoLinksAndForm));
                Assert.That(log.Senders, Is.All.SameAs(facade));
            }
        }

        [Test]
        public void AfterTheScanEveryItemIsReachedAndOnlyTheLastByTheLastItemLookups()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (var facade = new NavmarkManagedCpp())
            {
                facade.ScanIEDocument(site.Browser, site.Document, 40);
                var kinds = Enumerable.Range(0, 4).Select(i => facade.GetLinkInfoEx(i).LinkKind);
                Assert.That(kinds, Is.EqualTo(new[] {
                    LinkKind.Link, LinkKind.Link, LinkKind.TextBox, LinkKind.Button }));
                Assert.That(facade.GetLinkInfoEx(4), Is.Null);
                Assert.That(facade.GetLinkInfoEx(-1), Is.Null);
                Assert.That(facade.GetLinkInfo(3).SubIndex, Is.EqualTo(1));
                Assert.That(facade.GetLinkString(3), Is.EqualTo("Go"));
                Assert.That(facade.GetLinkInfo(0), Is.Null);
                Assert.That(facade.GetLinkString(0), Is.Null);
            }
        }

        [Test]
        public void DescriptorKeepsItsValuesAfterTheNextScan()
        {
            using (Site first = Site.Load(TestPages.LinksAndForm("Home", "News")))
            using (Site second = Site.Load(TestPages.Write("<body><embed src=\"x\"></body>")))
            using (var facade = new NavmarkManagedCpp())
            {
                facade.ScanIEDocument(first.Browser, first.Document, 10);
                ManagedLinkInfo info = facade.GetLinkInfoEx(3);
                facade.ScanIEDocument(second.Browser, second.Document, 10);
                Assert.That(facade.GetLinkInfoEx(0).LinkKind, Is.EqualTo(LinkKind.Embed));
                Assert.That(facade.GetLinkInfoEx(1), Is.Null);
                Assert.That(new object[] { info.LinkKind, info.MainIndex, info.SubIndex },
                    Is.EqualTo(new object[] { LinkKind.Button, 0, 1 }));
            }
        }

        [Test]
        public void ALongTextComesWhole()
        {
            string strLong = new string('x', 3000) + "\u00e9\u4e2d";
            using (Site site = Site.Load(TestPages.LinksAndForm(strLong)))
            using (var facade = new NavmarkManagedCpp())
            {
                string strDuring = null;
                facade.AddItemEvent += (sender, args) =>
                {
                    if (args.ItemIndex == 0)
                    {
                        strDuring = facade.GetLinkString(0);
                    }
                };
                facade.ScanIEDocument(site.Browser, site.Document, 10);
                Assert.That(strDuring, Is.EqualTo(strLong));
            }
        }

        [Test]
        public void AScanWithoutBrowserShowsNoStatusText()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home")))
            using (var facade = new NavmarkManagedCpp())
            {
                Assert.That(facade.ScanIEDocument(IntPtr.Zero, site.Document, 10), Is.EqualTo(0));
                Assert.That(facade.GetLinkInfoEx(2), Is.Not.Null);
                Assert.That(site.StatusTexts(), Is.Empty);
            }
        }

        [Test]
        public void AMissingDocumentIsAnArgumentErrorThatRaisesNothing()
        {
            using (var facade = new NavmarkManagedCpp())
            {
                var log = new EventLog();
                log.Subscribe(facade, "A");
                var error = Assert.Throws<ArgumentNullException>(
                    () => facade.ScanIEDocument(IntPtr.Zero, IntPtr.Zero, 10));
                Assert.That(error.ParamName, Is.EqualTo("pDocument"));
                Assert.That(log.Events, Is.Empty);
            }
        }

        [Test]
        public void ADocumentThatIsNoDocumentIsScannedAsNothing()
        {
            using (Site site = Site.Load(TestPages.LinksAndForm("Home")))
            using (var facade = new NavmarkManagedCpp())
            {
                var log = new EventLog();
                log.Subscribe(facade, "A");
                int nReferences = Site.LiveReferences;
                // The browser object answers no document interface.
                Assert.That(facade.ScanIEDocument(site.Browser, site.Browser, 10), Is.EqualTo(0));
                Assert.That(log.Events, Is.Empty);
                Assert.That(facade.GetLinkInfoEx(0), Is.Null);
                Assert.That(Site.LiveReferences, Is.EqualTo(nReferences));
            }
        }

        [Test]
        public void APageWithoutItemsRaisesNoItemEvent()
        {
            using (Site site = Site.Load(TestPages.Write("<body><p>nothing here</p></body>")))
            using (var facade = new NavmarkManagedCpp())
            {
                var log = new EventLog();
                log.Subscribe(facade, "A");
                Assert.That(facade.ScanIEDocument(site.Browser, site.Document, 10), Is.EqualTo(0));
                Assert.That(log.Events, Is.Empty);
                Assert.That(facade.GetLinkInfoEx(0), Is.Null);
            }
        }

        // Rows of navmark-scan's table for the example site: index, kind, document, main, sub,
        // text.
        [TestCase(0, LinkKind.Link, 1, 0, 0, "Home")]
        [TestCase(2, LinkKind.Link, 1, 2, 0, "Opening\r\nhours")]
        [TestCase(4, LinkKind.Ref, 1, 4, 0, "http://www.example.org/reading-scheme/")]
        [TestCase(6, LinkKind.TextBox, 1, 0, 1, "str_a")]
        [TestCase(18, LinkKind.ComboBox, 1, 1, 18, "Choose a language\u2026")]
        [TestCase(22, LinkKind.Applet, 1, 0, 0, "Applet: clock")]
        [TestCase(25, LinkKind.Link, 2, 1, 0, "Caf\u00e9 talks every Friday")]
        [TestCase(28, LinkKind.Button, 2, 0, 1, "Subscribe")]
        public void TheExampleSiteGivesTheItemsOfTheCommandLineScanner(int nItem, LinkKind kind,
            int nDoc, int nMain, int nSub, string strText)
        {
            using (Site site = Site.Load(TestPages.ExampleSite))
            using (var facade = new NavmarkManagedCpp())
            {
                string strText1 = null;
                int nSteps = 0;
                facade.AddItemEvent += (sender, args) =>
                {
                    if (args.ItemIndex == nItem)
                    {
                        strText1 = facade.GetLinkString(nItem);
                    }
                };
                facade.ProgressStepEvent += (sender, args) => nSteps = args.Value;
                facade.ScanIEDocument(site.Browser, site.Document, site.ProgressSteps);
                ManagedLinkInfo info = facade.GetLinkInfoEx(nItem);
                Assert.That(new object[] { info.LinkKind, info.DocIndex, info.MainIndex,
                    info.SubIndex, strText1 },
                    Is.EqualTo(new object[] { kind, nDoc, nMain, nSub, strText }));
                Assert.That(facade.GetLinkInfoEx(28), Is.Not.Null);
                Assert.That(facade.GetLinkInfoEx(29), Is.Null);
                Assert.That(nSteps, Is.EqualTo(57));
                Assert.That(site.StatusTexts().Last(),
                    Is.EqualTo("Navmark : 100 % of 57 items processed."));
            }
        }
    }
}
