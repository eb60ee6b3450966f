using System;
using System.IO;
using System.Text;

namespace NavmarkIEHelper.Tests
{
    // Pages for the suites: the example site, and small pages written into a folder of the
    // test's own.
    internal static class TestPages
    {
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
            string strFolder = Path.Combine(Path.GetTempPath(), "navmark-managed-" + Guid.NewGuid());
            Directory.CreateDirectory(strFolder);
            string strPath = Path.Combine(strFolder, "page.html");
            File.WriteAllText(strPath, strHtml, new UTF8Encoding(false));
            return strPath;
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
