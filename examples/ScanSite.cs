// Scans a page with the managed facade and prints its items as a table, one row per item as
// its item-added event reports it: its position, kind, document, main index, sub index and text.
//
//   mono ScanSite.exe examples/pages/index.html
//
// In a browser add-on the window's browser object and document come from the browser as objects;
// here the native site entry of the tests loads the page and its frames into an in-memory browser
// and hands them out in the same way: IUnknown pointers, wrapped as objects.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using NavmarkIEHelper;
using NavmarkSiteEntry;

internal static class ScanSite
{
    private sealed class Row
    {
        internal int nItem;
        internal ManagedLinkInfo info;
        internal string strText;
    }

    private static int Main(string[] args)
    {
        if (args.Length != 1)
        {
            Console.Error.WriteLine("usage: ScanSite.exe PAGE.html");
            return 2;
        }
        Console.OutputEncoding = new UTF8Encoding(false);
        try
        {
            using (Site site = Site.Load(args[0]))
            using (var facade = new NavmarkManagedCpp())
            {
                var rows = new List<Row>();
                int nSteps = 0;
                // During its event an item is the last of the list: the text is read then.
                facade.AddItemEvent += (sender, e) => rows.Add(new Row
                {
                    nItem = e.ItemIndex,
                    info = facade.GetLinkInfo(e.ItemIndex),
                    strText = facade.GetLinkString(e.ItemIndex),
                });
                facade.ProgressStepEvent += (sender, e) => nSteps = e.Value;
                facade.ScanIEDocument(site.BrowserObject, site.DocumentObject, site.ProgressSteps);
                PrintTable(rows);
                Console.WriteLine();
                Console.WriteLine("{0} items ({1} progress steps of {2})", rows.Count, nSteps,
                    site.ProgressSteps);
            }
            return 0;
        }
        catch (IOException error)
        {
            Console.Error.WriteLine("ScanSite: " + error.Message);
            return 1;
        }
        catch (DllNotFoundException error)
        {
            Console.Error.WriteLine("ScanSite: " + error.Message);
            return 1;
        }
    }

    private static void PrintTable(List<Row> rows)
    {
        var table = new List<string[]> { new[] { "#", "kind", "doc", "main", "sub", "text" } };
        table.AddRange(rows.Select(row => new[] {
            row.nItem.ToString(), row.info.LinkKind.ToString(), row.info.DocIndex.ToString(),
            row.info.MainIndex.ToString(), row.info.SubIndex.ToString(), Escaped(row.strText),
        }));
        int[] widths = Enumerable.Range(0, 5).Select(i => table.Max(cells => cells[i].Length))
            .ToArray();
        foreach (string[] cells in table)
        {
            var line = new StringBuilder();
            line.Append(cells[0].PadLeft(widths[0])).Append("  ").Append(cells[1].PadRight(widths[1]));
            for (int i = 2; i < 5; ++i)
            {
                line.Append("  ").Append(cells[i].PadLeft(widths[i]));
            }
            Console.WriteLine(line.Append("  ").Append(cells[5]));
        }
    }

    // Line breaks and tabs as escapes, so that each item stays on one line.
    private static string Escaped(string strText)
    {
        return strText.Replace("\r", "\\r").Replace("\n", "\\n").Replace("\t", "\\t");
    }
}
