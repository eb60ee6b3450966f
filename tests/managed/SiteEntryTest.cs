using System;
using System.IO;
using NavmarkSiteEntry;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // The native site entry that the suites and the example get their browser objects from.
    [TestFixture]
    public class SiteEntryTest
    {
        [Test]
        public void HandsOutTheExampleSitesObjectsAndReleasesThem()
        {
            int nObjectsBefore = Site.LiveObjects;
            using (Site site = Site.Load(TestPages.ExampleSite))
            {
                Assert.That(site.Browser, Is.Not.EqualTo(IntPtr.Zero));
                Assert.That(site.Document, Is.Not.EqualTo(IntPtr.Zero));
                Assert.That(site.ProgressSteps, Is.EqualTo(57));
                Assert.That(Site.LiveObjects, Is.EqualTo(nObjectsBefore + 2));
            }
            Assert.That(Site.LiveObjects, Is.EqualTo(nObjectsBefore));
            Assert.That(Site.LiveReferences, Is.EqualTo(0));
            Assert.That(Site.LiveStrings, Is.EqualTo(0));
        }

        [Test]
        public void APageThatCannotBeReadSaysWhy()
        {
            string strMissing = Path.Combine(Path.GetTempPath(), "navmark-no-such-" + Guid.NewGuid(),
                "page.html");
            var error = Assert.Throws<IOException>(() => Site.Load(strMissing));
            Assert.That(error.Message, Is.StringContaining("page.html"));
        }
    }
}
