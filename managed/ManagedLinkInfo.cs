using System.Globalization;

namespace NavmarkIEHelper
{
    /// <summary>
    /// A descriptor of one item of a scan, copied out of the facade's item list, so that later
    /// scans do not change it.
    /// </summary>
    public class ManagedLinkInfo
    {
        private LinkKind m_linkKind;
        private int m_nMainIndex1;
        private int m_nSubIndex1;
        private int m_nDocIndex1;

        /// <summary>An item that is no form field: its sub index is 0.</summary>
        public ManagedLinkInfo(LinkKind kind, int nDoc, int nMainIndex)
        {
            init(kind, nDoc, nMainIndex, 0);
        }

        /// <summary>An item with its kind, document, main index and sub index.</summary>
        public ManagedLinkInfo(LinkKind kind, int nDoc, int nMainIndex, int nSubIndex)
        {
            init(kind, nDoc, nMainIndex, nSubIndex);
        }

        /// <summary>The item's kind.</summary>
        public LinkKind LinkKind
        {
            get { return m_linkKind; }
        }

        /// <summary>The number of the document (frame) that holds the item.</summary>
        public int DocIndex
        {
            get { return m_nDocIndex1; }
        }

        /// <summary>The item's position in its document's collection (a field's: its form's).</summary>
        public int MainIndex
        {
            get { return m_nMainIndex1; }
        }

        /// <summary>A form field's position among the elements of its form, else 0.</summary>
        public int SubIndex
        {
            get { return m_nSubIndex1; }
        }

        /// <summary>
        /// The kind and the three indices, as in "TextBox in document 1, main index 0, sub index
        /// 2". The descriptor holds no text: GetLinkString gives the last item's.
        /// </summary>
        public override string ToString()
        {
            return string.Format(CultureInfo.InvariantCulture,
                "{0} in document {1}, main index {2}, sub index {3}", m_linkKind, m_nDocIndex1,
                m_nMainIndex1, m_nSubIndex1);
        }

        /// <summary>Stores the four values; both constructors call it.</summary>
        protected void init(LinkKind kind, int nDoc, int nMainIndex, int nSubIndex)
        {
            m_linkKind = kind;
            m_nDocIndex1 = nDoc;
            m_nMainIndex1 = nMainIndex;
            m_nSubIndex1 = nSubIndex;
        }
    }
}
