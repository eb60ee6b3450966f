using System;
using System.IO;
using System.Text;

namespace NavmarkIEHelper.Tests
{
    // Pages for the suites: the example site, and small pages written into folders below one
    // folder of the process's own, which goes when the suites end.
    internal static class TestPages
    {
        private static readonly string s_strRoot =
            Path.Combine(Path.GetTempPath(), "navmark-managed-" + Guid.NewGuid());

        internal static string ExampleSite
        {
            get
            {
                string strFolder = Environment.GetEnvironmentVariable("NAVMARK_EXAMPLE_PAGES");
                if (string.IsNullOrEmpty(strFolder))
                {
                    throw new InvalidOperationException("NAVMARK_EXAMPLE_PAGES is not set");
                }
                return Path.Combine(strFolder, "index.html");
            }
        }

        // Writes the page's HTML into a new folder and returns its path.
        internal static string Write(string strHtml)
        {
            string strFolder = Path.Combine(s_strRoot, Guid.NewGuid().ToString());
            Directory.CreateDirectory(strFolder);
            string strPath = Path.Combine(strFolder, "page.html");
            File.WriteAllText(strPath, strHtml, new UTF8Encoding(false));
            return strPath;
        }

        // Removes every page written.
        internal static void RemoveAll()
        {
            if (Directory.Exists(s_strRoot))
            {
                Directory.Delete(s_strRoot, true);
            }
        }

        // A page of links with the given texts, then one form with a text box and a button.
        internal static string LinksAndForm(params string[] links)
        {
            var html = new StringBuilder(
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>");
            for (int i = 0; i < links.Length; ++i)
            {
                html.AppendFormat("<a href=\"l{0}.html\">{1}</a>", i, links[i]);
            }
            html.Append("<form><input type=\"text\"><input type=\"submit\" value=\"Go\"></form>");
            html.Append("</body></html>");
            return Write(html.ToString());
        }
    }
}

namespace NavmarkIEHelper.Tests
{
    // Around every fixture of the suites: the pages they wrote go at the end.
    [NUnit.Framework.SetUpFixture]
    public class TestPagesCleanup
    {
        [NUnit.Framework.TearDown]
        public void RemovePages()
        {
            TestPages.RemoveAll();
        }
    }
}
