namespace NavmarkIEHelper
{
    /// <summary>The kind of an item; the numbers are the native library's.</summary>
    public enum LinkKind : int
    {
        /// <summary>A hyperlink with a text.</summary>
        Link = 0,
        /// <summary>A hyperlink without text, shown by its address.</summary>
        Ref = 1,
        /// <summary>An applet.</summary>
        Applet = 2,
        /// <summary>A form; no scan gives one.</summary>
        Form = 3,
        /// <summary>A push button (submit, reset, button).</summary>
        Button = 4,
        /// <summary>A text box or password field.</summary>
        TextBox = 5,
        /// <summary>A check box.</summary>
        CheckBox = 6,
        /// <summary>A radio button.</summary>
        RadioButton = 7,
        /// <summary>An image button.</summary>
        Image = 8,
        /// <summary>A drop-down list.</summary>
        ComboBox = 9,
        /// <summary>An embedded object.</summary>
        Embed = 10,
    }
}
