<html><a href="x.html">a link in a script</a>
